// TUrlLabel: a label that behaves as a web link. A click opens its URL (or,
// without one, its caption) with the associated program; it shows the hand
// cursor, turns purple while the left button is held on it, and offers
// a "Copy" popup item that puts its caption on the clipboard.
#pragma once

#include <functional>
#include <string>

#include <QLabel>

#include "platform/gui/font.h"

class QMenu;

class TUrlLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TUrlLabel(QWidget* parent = nullptr);

  const std::string& URL() const { return url_; }
  void SetURL(const std::string& url) { url_ = url; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TFont& Font() { return font_; }
  // With AutoSize (the default) the label takes its text's size.
  void SetAutoSize(bool on);
  QMenu* PopupMenu() const { return popup_; }

  std::function<void()> OnClick;

  // The inherited click first, then the link is opened.
  void Click();
  // The "Copy" item's work.
  void CopyCaption();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void ApplyFont();
  void FitText();

  std::string url_;
  TColor active_color_ = 0x800080;
  std::string caption_;
  TFont font_;
  TColor saved_color_ = 0;
  bool left_down_ = false;
  bool auto_size_ = true;
  QMenu* popup_;
};
