/*
 * Serves a TKeywordOrder's rows to a list view; data converts only the asked-for row to a QString,
 * and only for the display role.
 */
#include "viewer/search/keyword_list_model.h"

#include <string>

#include "platform/gui/ansi.h"

TKeywordListModel::TKeywordListModel(TKeywordOrder order, QObject* parent)
    : QAbstractListModel(parent), order_(std::move(order)) {}

int TKeywordListModel::rowCount(const QModelIndex& parent) const {
  // A flat list has no children, so any valid parent gets zero rows.
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

QVariant TKeywordListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 ||
      static_cast<size_t>(index.row()) >= order_.size())
    return QVariant();
  return AnsiToQString(std::string(order_[static_cast<size_t>(index.row())]));
}
