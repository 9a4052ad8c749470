// A list model over a compact line store, so a view shows a million-line
// listing without one item object per line.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <algorithm>
#include <climits>
#include <utility>

// Store: anything with Count() and Line(i) -> std::string_view.
template <class Store>
class LineListModel : public QAbstractListModel {
public:
    LineListModel(Store& store, QObject* parent) : QAbstractListModel(parent), store_(store) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        return static_cast<int>(std::min<std::size_t>(store_.Count(), INT_MAX));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        // Listings hold single-byte text exactly as read.
        const auto line = store_.Line(static_cast<std::size_t>(index.row()));
        return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    }

    // Every change of the store goes through here so the views hear of it.
    template <class Change>
    void Replace(Change&& change)
    {
        beginResetModel();
        std::forward<Change>(change)(store_);
        endResetModel();
    }

private:
    Store& store_;
};
