// Reads the message boxes the code under test shows: what a box shows, and
// the next box read by a zero timer that fires inside the box's modal loop,
// records what it shows and presses its first button.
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
  QString yes, no, ok, cancel;  // the texts of the buttons the box has
  Qt::WindowFlags flags;
  int width = 0;
};

// What box shows, into seen.
inline void ReadMessageBox(const QMessageBox& box, SeenMessageBox& seen) {
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    seen.found = true;
    seen.format = label->textFormat();
    seen.text = label->text();
    seen.hint_width = label->sizeHint().width();
    seen.text_width = QFontMetrics(label->font()).horizontalAdvance(label->text());
  }
  seen.title = box.windowTitle();
  seen.parent = box.parentWidget();
  seen.on_top = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  seen.flags = box.windowFlags();
  seen.width = box.width();
  seen.centre = box.frameGeometry().center();
  const auto text = [&box](QMessageBox::StandardButton b) {
    return box.button(b) ? box.button(b)->text() : QString();
  };
  seen.yes = text(QMessageBox::Yes);
  seen.no = text(QMessageBox::No);
  seen.ok = text(QMessageBox::Ok);
  seen.cancel = text(QMessageBox::Cancel);
}

// Arms the timer; seen is filled in when the box shows and must outlive it.
inline void AnswerNextMessageBox(SeenMessageBox& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    ReadMessageBox(*box, seen);
    box->buttons().first()->click();
  });
}
