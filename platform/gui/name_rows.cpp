#include "platform/gui/name_rows.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QFontMetrics>

int NameRowHeight(const QFont& font) {
  const QFontMetrics fm(font);
  // Text is centred in its row: whatever reaches beyond the ascent (or the
  // descent) needs as much room on both sides.
  const int above = -fm.tightBoundingRect(QStringLiteral(u"ÖÉÅÂÑ")).top() - fm.ascent();
  const int below = fm.tightBoundingRect(QStringLiteral(u"gjpqyÇ")).bottom() - fm.descent();
  return fm.height() + 2 * std::max({above, below, 0}) + 2;
}

void ShowNamesWhole(QAbstractItemView* view) { view->setItemDelegate(new TNameRowDelegate(view)); }

QSize TNameRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(std::max(size.height(), NameRowHeight(option.font)));
  return size;
}
