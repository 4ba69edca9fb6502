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
  if (session_.Options().MainFrame.empty() &&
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
  const std::string& main_frame = session_.Options().MainFrame;
  if (main_frame.empty()) return;
  if (TDocViewer* v = viewer_->ViewerOfFrame(main_frame)) {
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
  auto load = [this](bool header, TBandPicture& picture) {
    picture.Clear();
    TPublicationSession::TBand band = session_.Band(header);
    if (!band.Present) return;
    std::string error = band.Error;
    if (error.empty() && picture.Load(band.Bytes, band.Align, error)) return;
    ShowMessage(loadLangString(64) + band.Member + ": " + error, TMsgDlgType::mtError);
  };
  load(true, header_picture_);
  load(false, footer_picture_);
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
  if (session_.Contents().Header) header_picture_.Draw(canvas, w, h);
}

void TForm1::ViewerPrintFooter(TCanvas& canvas, int w, int h) {
  if (session_.Contents().Footer) footer_picture_.Draw(canvas, w, h);
}
