// The main window's printing: the question, the main frame, the print
// dialog rule, the printing notice and the header and footer pictures.
#include <QApplication>

#include "engine/frames/frame_viewer.h"
#include "engine/frames/frameset.h"
#include "engine/view/doc_viewer.h"
#include "platform/gui/dialogs.h"
#include "viewer/app/main_form.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/printing/print_notice.h"

namespace {
constexpr const char* kHeaderMember = "headerdrevalt.ttt";
constexpr const char* kFooterMember = "footerdrevalt.ttt";
}  // namespace

void TForm1::Print1Click(TPrintSender sender) {
  TDocViewer* active = viewer_->CurrentFrameViewer();
  if (!active) {
    ShowMessage(loadLangString(66), TMsgDlgType::mtInformation);
    update();
    return;
  }
  // With a main frame the page goes without a question; otherwise the
  // reader confirms the page by its title. A page never prints by itself:
  // every way here starts with the reader.
  if (main_frame_.empty() &&
      Dialogs().MessageDlg(PrintQuestion(active->GetDocumentName()), "", TMsgDlgType::mtConfirmation,
                           mbOK | mbCancel) != mrOk)
    return;
  mainframe();
  if (!first_print_ && sender != TPrintSender::Menu) {
    imprime();
  } else {
    TPrintDialogOptions o = PagePrintOptions();
    if (Dialogs().Print(o)) {
      imprime();
      first_print_ = false;
    }
  }
  update();
}

void TForm1::mainframe() {
  if (main_frame_.empty()) return;
  if (TDocViewer* v = viewer_->ViewerOfFrame(main_frame_)) {
    v->setFocus();
    // The frame is the active one even when the window has no focus to give.
    if (viewer_->CurrentFrameSet()) viewer_->CurrentFrameSet()->ViewerEnter(v);
  }
}

void TForm1::imprime() {
  new Timpre(this);
  PrintActiveFrame();
}

void TForm1::PrintActiveFrame() {
  // The pictures are decoded once for the job; a bad one is told and left
  // out instead of failing on the first page.
  auto load = [this](bool present, const char* member, const std::string& alignment, TBandPicture& picture) {
    picture.Clear();
    if (!present) return;
    const char align = alignment.empty() ? '\0' : alignment[0];
    TMemoryStream bytes;
    std::string error;
    try {
      if (!pub_.ExpandMember(member, bytes)) error = loadLangString(65);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (error.empty() && picture.Load(bytes.ToString(), align, error)) return;
    ShowMessage(loadLangString(64) + member + ": " + error, TMsgDlgType::mtError);
  };
  load(contents_.Header, kHeaderMember, contents_.Options.Hal, header_picture_);
  load(contents_.Footer, kFooterMember, contents_.Options.Fal, footer_picture_);
  try {
    // The dialog chose the printer; the pages are always all of them.
    viewer_->Print(1, 9999);
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError);
  }
  header_picture_.Clear();
  footer_picture_.Clear();
}

void TForm1::ViewerPrintHeader(TCanvas& canvas, int w, int h) {
  if (contents_.Header) header_picture_.Draw(canvas, w, h);
}

void TForm1::ViewerPrintFooter(TCanvas& canvas, int w, int h) {
  if (contents_.Footer) footer_picture_.Draw(canvas, w, h);
}
