// Rows of a list or tree of names tall enough for the marks of every
// letter: a row of the font's own height clips the marks above accented
// capitals (the dots of "Ö" in "Ökonomie", the accent of "É"), so that the
// name reads as another one.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class QFont;

// The height a row needs so that text centred in it shows accented
// capitals and descenders whole: the font's height, with room above and
// below for what reaches beyond its ascent or descent.
int NameRowHeight(const QFont& font);

// Gives the view's rows at least NameRowHeight of its font.
void ShowNamesWhole(QAbstractItemView* view);

class TNameRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
