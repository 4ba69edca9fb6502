// The main window on a publication with its search window, looked at in a
// real X window, and a print of the home page to a PDF file.
//
//   search_print_demo search PUB.htz WORDS   the search window shows the
//                                             first page with WORDS
//   search_print_demo pdf PUB.htz OUT.pdf     prints the home page to OUT.pdf
//                                             (and OUT.pdf.png, the same job
//                                             as a page image)
//   search_print_demo dialog PUB.htz          the print dialog of the search
//                                             window, open
//   search_print_demo keyword PUB.htz PREFIX  the keyword page with PREFIX typed
#include <cstdio>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QPrinter>
#include <QTimer>

#include "engine/images/engine_startup.h"
#include "engine/frames/frame_viewer.h"
#include "engine/view/vw_printer.h"
#include "platform/gui/dialogs.h"
#include "viewer/app/main_form.h"
#include "viewer/app/viewer_pictures.h"
#include "viewer/search/search_window.h"

void RegisterEngineResources();

// The main window, printing on the demo's target when it names one.
class TDemoForm : public TForm1 {
 public:
  using TForm1::TForm1;
  TPrintTarget* Target = nullptr;
  TPrintTarget* PrintTarget() override { return Target; }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4 && !(argc == 3 && std::string(argv[1]) == "dialog")) {
    std::fprintf(stderr, "usage: search_print_demo search|pdf|dialog PUB.htz [WORDS|OUT.pdf]\n");
    return 2;
  }
  const std::string mode = argv[1], pub = argv[2];
  RegisterEngineResources();
  EngineInit();
  RegisterViewerPictures();
  TDemoForm form(QCoreApplication::applicationDirPath().toStdString(), {pub});
  form.setWindowState(Qt::WindowNoState);
  form.setGeometry(0, 0, 800, 600);
  form.show();
  // The publication opens from the form's one-shot timer.
  while (!form.PublicationOpen()) QApplication::processEvents(QEventLoop::AllEvents, 50);

  if (mode == "pdf") {
    TScriptedDialogs dialogs;  // OK to the question and the print dialog
    dialogs.message_answers = {mrOk};
    dialogs.plain_answers = {true};
    QPrinter& printer = GlobalQPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[3]));
    form.Print1Click(TPrintSender::Menu);
    // The same job on page images, to look at.
    TImagePrintTarget images(96, 96, TPoint{794, 1123}, TRect{0, 0, 794, 1123});
    form.Target = &images;
    dialogs.message_answers = {mrOk};
    form.Print1Click(TPrintSender::Button);
    form.Target = nullptr;
    if (!images.Pages.empty()) images.Pages[0].save(QString::fromLocal8Bit(argv[3]) + ".png");
    return images.Pages.empty() ? 1 : 0;
  }
  form.Findall1Click();
  TFFind* search = form.SearchWindow();
  if (!search) return 1;
  search->setGeometry(40, 60, 720, 500);
  if (mode == "keyword" && search->HasKeywordPage()) {
    search->TNot->setCurrentWidget(search->keyword_page_);
    search->Tkey->setText(QString::fromLocal8Bit(argv[3]));
    search->TkeyChange();
  } else if (mode == "dialog") {
    search->tfind->setText("compost");
    search->findbtnClick();
    QTimer::singleShot(200, [search] { search->PrintBtnClick(); });
  } else {
    search->tfind->setText(QString::fromLocal8Bit(argv[3]));
    search->findbtnClick();
  }
  return app.exec();
}
