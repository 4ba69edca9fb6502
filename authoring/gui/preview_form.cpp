#include "authoring/gui/preview_form.h"

#include <QLabel>
#include <QVBoxLayout>

#include "authoring/core/string_table.h"
#include "engine/frames/frame_viewer.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/system_services.h"

void LoadImageFile(TFrameSetViewer& viewer, const std::string& file) {
  if (IsPictureName(file)) viewer.LoadFromFile(file);
}

TPreviewForm::TPreviewForm(const std::string& root, std::shared_ptr<TProgramApprovals> approvals, QWidget* parent)
    : QWidget(parent), approvals_(approvals ? std::move(approvals) : std::make_shared<TProgramApprovals>()) {
  setObjectName("visor");
  setAttribute(Qt::WA_DeleteOnClose);
  root_ = RealPath(NativePath(root));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Viewer = new TFrameSetViewer(this, *this);
  Viewer->setObjectName("Viewer");
  Viewer->TestFileExists = true;
  Viewer->ChangeSettings([](TViewerSettings& s) {
    s.NoSelect = false;
    s.DefFontName = "Times New Roman";
    s.DefPreFontName = "Courier New";
    s.PrintMarginLeft = s.PrintMarginRight = s.PrintMarginTop = s.PrintMarginBottom = 2.0;
  });
  Viewer->SetSelLength(0);
  Viewer->SetHistoryMaxCount(0);
  status = new QLabel(this);
  status->setObjectName("status");
  status->setTextFormat(Qt::PlainText);
  status->setFixedHeight(17);
  status->setFrameShape(QFrame::Panel);
  status->setFrameShadow(QFrame::Sunken);
  layout->addWidget(Viewer, 1);
  layout->addWidget(status);
  resize(435, 300);
}

// The frame viewer goes while its host, this form, is whole.
TPreviewForm::~TPreviewForm() { delete Viewer; }

void TPreviewForm::LoadFile(const std::string& path, int file_class) {
  if (file_class == 1) LoadImageFile(*Viewer, path);
  else Viewer->LoadFromFile(path);
}

void TPreviewForm::ViewerHotSpotTargetCovered(const std::string& target, const std::string& url) {
  std::string text;
  if (!url.empty()) {
    text = "URL " + url;
    if (!target.empty()) text += " Target " + target;
  }
  status->setText(AnsiToQString(text));
}

void TPreviewForm::ViewerHotSpotTargetClick(const std::string&, const std::string& url, bool& handled) {
  handled = false;
  // A scheme (a ":" at the third character or later) that is not "file:":
  // a web or mail address, shown and not followed.
  size_t colon = url.find(':');
  bool scheme = colon != std::string::npos && colon >= 2;
  if (scheme && UpperCase(url).find("FILE:") == std::string::npos) {
    status->setText(AnsiToQString(url));
    handled = true;
    return;
  }
  std::string s = url.substr(0, 255);
  size_t cut = s.find(' ');
  if (cut == std::string::npos) cut = s.find('?');
  std::string params = cut == std::string::npos ? std::string() : s.substr(cut + 1);
  std::string name = Viewer->ExpandName(cut == std::string::npos ? s : s.substr(0, cut));
  std::string ext = UpperCase(ExtractFileExt(name)).substr(0, 5);
  if (ext == ".WAV") {
    handled = true;
    SystemServices().PlaySound(NativePath(name), false);
  } else if (ext == ".EXE") {
    handled = true;
    RunProgram(name, params);
  } else if (ext == ".MID" || ext == ".AVI") {
    handled = true;
    // The desktop's media player plays it; where there is none nothing happens.
    SystemServices().ShellOpen(NativePath(name));
  } else {
    status->setText(AnsiToQString(url));
  }
}

// A program named by a link runs by the one rule for a publication's
// program (CheckProgram): a Windows program is told it cannot run, anything
// but a program in the publication folder is refused, and the user agrees
// once per program and project before it starts with the link's parameters
// as its arguments.
void TPreviewForm::RunProgram(const std::string& name, const std::string& params) {
  const TProgramCheck program = CheckProgram(NativePath(name), root_);
  TDialogOwner owner(this);
  if (program.Verdict == TProgramVerdict::WindowsProgram) {
    Dialogs().MessageDlg(loadResString(914) + name, "", TMsgDlgType::mtError, mbOK);
    return;
  }
  if (program.Verdict != TProgramVerdict::Runs) {
    Dialogs().MessageDlg(loadResString(916) + name, "", TMsgDlgType::mtError, mbOK);
    return;
  }
  const bool agreed = approvals_->MayStart(program.Path, [&name] {
    return Dialogs().MessageDlg(loadResString(915) + name, "", TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
  });
  if (agreed) SystemServices().StartProgram(program.Path, ProgramArguments(params));
}
