// TFlatButton: the flat tool button of the viewer's toolbar. It shows a
// glyph and a caption, draws a bevel only while the mouse is over it or it
// is pressed, can show a grey glyph while the mouse is away, can belong to a
// radio group of buttons on the same parent, and can drop down a menu.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"

class QShortcut;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TBevelStyle { bsLowered, bsRaised };
enum class TFlatButtonLayout { blBitmapTop, blBitmapBottom, blBitmapLeft, blBitmapRight };
enum TFlatButtonOption : unsigned { boMonoDisplay = 1, boIconOnly = 2, boPopupMark = 4, boShowBevel = 8 };
using TFlatButtonOptions = unsigned;

class TFlatButton : public QWidget {
  Q_OBJECT

 public:
  explicit TFlatButton(QWidget* parent = nullptr);
  ~TFlatButton() override;

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  bool AllowAllUp() const { return allow_all_up_; }
  void SetAllowAllUp(bool on);  // copied to the whole group
  void SetBevelStyle(TBevelStyle s);
  const TBitmap& Bitmap() const { return bitmap_; }
  void SetBitmap(const TBitmap& b);
  void SetDisabledBitmap(const TBitmap& b);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Down() const { return down_; }
  void SetDown(bool down);
  QMenu* DropDownMenu() const { return drop_down_menu_; }
  void SetDropDownMenu(QMenu* menu);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on);
  void SetGroupIndex(int index);
  TFlatButtonLayout Layout() const { return layout_; }
  void SetLayout(TFlatButtonLayout l);
  TFlatButtonOptions Options() const { return options_; }
  void SetOptions(TFlatButtonOptions o);
  bool ShowDownPattern() const { return show_down_pattern_; }
  void SetShowDownPattern(bool on);
  TColor UnselectedFontColor() const { return unselected_font_color_; }
  void SetUnselectedFontColor(TColor c);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  TFont& Font() { return font_; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool on);
  // The height the caption takes at the button's width (0 without one).
  int CaptionHeight() const;
  // The height the glyph-above (or below) layout keeps for the caption, at
  // least: buttons of a row that keep the same room have their glyphs on
  // one line whether their captions take one line or two. 0 by default.
  void SetCaptionRoom(int pixels);

  std::function<void()> OnClick;
  std::function<void()> OnEnter;
  std::function<void()> OnExit;

  // Raises the click as a release inside the button would.
  void Click();
  // The grey glyph derived from Bitmap.
  bool MouseInside() const { return mouse_inside_; }

  // Derives the grey glyph: the top-left colour stays, every other pixel
  // turns white, button highlight, button shadow or black by its r + g + b.
  static TBitmap MakeGreyGlyph(const TBitmap& source);
  // Removes "&" markers ("&&" gives "&").
  static std::string StripAccelerator(const std::string& caption);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Paint(TCanvas& c);
  // The caption's size as Paint lays it out (0 x 0 without one).
  TPoint MeasureCaption(TCanvas& c) const;
  unsigned CaptionFlags() const;
  void DrawBevel(TCanvas& c, bool pressed);
  void DrawGlyph(TCanvas& c, const TBitmap& glyph, int x, int y);
  void DrawDisabledGlyph(TCanvas& c, int x, int y);
  void DrawPopupMark(TCanvas& c, int x, int y, TColor color);
  void ReleaseGroup();
  std::vector<TFlatButton*> GroupMembers() const;
  void UpdateHint(const std::string& old_caption, TFlatButtonOptions old_options);
  void UpdateShortcut();
  void PressByAccelerator();
  void MenuClosed();
  bool CursorInside() const;

  TAlignment alignment_ = TAlignment::taCenter;
  bool allow_all_up_ = false;
  TBevelStyle bevel_style_ = TBevelStyle::bsRaised;
  TBitmap bitmap_, disabled_bitmap_, grey_glyph_;
  std::string caption_;
  bool down_ = false;
  QPointer<QMenu> drop_down_menu_;
  int group_index_ = 0;
  TFlatButtonLayout layout_ = TFlatButtonLayout::blBitmapTop;
  TFlatButtonOptions options_ = boMonoDisplay | boPopupMark | boShowBevel;
  bool show_down_pattern_ = true;
  TColor unselected_font_color_ = clWindowText;
  bool word_wrap_ = false;
  int caption_room_ = 0;
  TFont font_;
  std::string hint_;
  bool show_hint_ = false;

  bool mouse_inside_ = false;
  bool pressed_ = false;
  QShortcut* shortcut_ = nullptr;
};

// Gives every button of a row the room of its tallest caption, so that
// their glyphs stand on one line.
void LineUpGlyphs(const std::vector<TFlatButton*>& row);
