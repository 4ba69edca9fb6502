// Reads the next message box the code under test shows: a zero timer fires
// inside the box's modal loop, records what the box shows and presses its
// first button.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

struct SeenMessageBox {
  bool found = false;  // a box with a text label was shown
  Qt::TextFormat format = Qt::AutoText;
  QString text, title;
  int hint_width = 0, text_width = 0;  // the label's size hint and its text's width
  QWidget* parent = nullptr;
  bool on_top = false;
  QPoint centre;
};

// Arms the timer; seen is filled in when the box shows and must outlive it.
inline void AnswerNextMessageBox(SeenMessageBox& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.found = true;
      seen.format = label->textFormat();
      seen.text = label->text();
      seen.hint_width = label->sizeHint().width();
      seen.text_width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    }
    seen.title = box->windowTitle();
    seen.parent = box->parentWidget();
    seen.on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.centre = box->frameGeometry().center();
    box->buttons().first()->click();
  });
}
