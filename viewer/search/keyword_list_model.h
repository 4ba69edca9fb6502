// The keyword page's list box model: the rows of a TKeywordOrder, each made
// a QString only when the view asks for it (the rows it shows), so that a
// keyword list of hundreds of thousands of lines costs the window little
// beside the list itself.
#pragma once

#include <QAbstractListModel>

#include "viewer/search_scan/keyword_order.h"

class TKeywordListModel : public QAbstractListModel {
 public:
  TKeywordListModel(TKeywordOrder order, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  const TKeywordOrder& Order() const { return order_; }

 private:
  TKeywordOrder order_;
};
