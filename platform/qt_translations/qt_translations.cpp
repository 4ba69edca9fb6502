#include "platform/qt_translations/qt_translations.h"

#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace {

struct TLanguageLocale {
  const char* code;
  const char* locale;
};

constexpr TLanguageLocale kLocales[] = {{"EN", "en"}, {"SP", "es"}, {"DU", "nl"}, {"FR", "fr"},
                                        {"CA", "ca"}, {"GR", "de"}, {"IT", "it"}, {"PO", "pt_PT"}};

struct TInterfaceLanguage {
  bool english = true;
  TButtonTexts own;
  std::unique_ptr<QTranslator> qt;
};

TInterfaceLanguage& Current() {
  static TInterfaceLanguage language;
  return language;
}

}  // namespace

QString InterfaceLocale(const std::string& code) {
  for (const TLanguageLocale& l : kLocales)
    if (code == l.code) return QString::fromLatin1(l.locale);
  return QStringLiteral("en");
}

bool SetInterfaceLanguage(const std::string& code, const TButtonTexts& own) {
  TInterfaceLanguage& language = Current();
  if (language.qt) {
    QCoreApplication::removeTranslator(language.qt.get());
    language.qt.reset();
  }
  const QString locale = InterfaceLocale(code);
  language.english = locale == QLatin1String("en");
  language.own = own;
  if (language.english) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  language.qt = std::move(translator);
  return true;
}

namespace {

// The program's own text on each of the box's four buttons that Qt leaves
// in English under another language.
void ApplyOwnTexts(QMessageBox& box) {
  const TInterfaceLanguage& language = Current();
  if (language.english) return;
  // The texts Qt gives these buttons, as its translations know them.
  const struct {
    QMessageBox::StandardButton button;
    const char* qt_text;
    const QString& own;
  } buttons[] = {{QMessageBox::Yes, "&Yes", language.own.Yes},
                 {QMessageBox::No, "&No", language.own.No},
                 {QMessageBox::Ok, "OK", language.own.OK},
                 {QMessageBox::Cancel, "Cancel", language.own.Cancel}};
  for (const auto& b : buttons) {
    QAbstractButton* button = box.button(b.button);
    if (!button || b.own.isEmpty()) continue;
    const bool translated = QCoreApplication::translate("QPlatformTheme", b.qt_text) != QLatin1String(b.qt_text);
    if (!translated) button->setText(b.own);
  }
}

// A box gives its standard buttons Qt's texts again whenever the language
// changes (a change posted before the box was made can reach it while it is
// shown): the own texts go back on after the box has done so.
class TOwnButtonTexts : public QObject {
 public:
  explicit TOwnButtonTexts(QMessageBox& box) : QObject(&box), box_(box) { box.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &box_ || e->type() != QEvent::LanguageChange) return false;
    box_.removeEventFilter(this);
    QCoreApplication::sendEvent(&box_, e);
    ApplyOwnTexts(box_);
    box_.installEventFilter(this);
    return true;
  }

 private:
  QMessageBox& box_;
};

}  // namespace

void TranslateButtons(QMessageBox& box) {
  ApplyOwnTexts(box);
  if (box.property("fvOwnButtonTexts").toBool()) return;
  box.setProperty("fvOwnButtonTexts", true);
  new TOwnButtonTexts(box);
}
