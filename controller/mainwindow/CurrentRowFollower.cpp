#include "CurrentRowFollower.h"

#include "ScreenFrame.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

CurrentRowFollower::CurrentRowFollower(QAbstractItemView& view) : QObject(&view), view_(view)
{
    // Auto scroll would scroll on every change of the current row.
    view_.setAutoScroll(false);
    pending_.setObjectName(QStringLiteral("CurrentRowFollower"));
    pending_.setSingleShot(true);
    // A row that left the view comes back at the top: the view then scrolls
    // once per page of rows, and in between repaints only the rows whose
    // highlight moves.
    connect(&pending_, &QTimer::timeout, this, [this] {
        const QModelIndex current = view_.currentIndex();
        if (!view_.viewport()->rect().contains(view_.visualRect(current)))
            view_.scrollTo(current, QAbstractItemView::PositionAtTop);
    });
    connect(view_.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!pending_.isActive())
            pending_.start(ScreenFrameMs(view_));
    });
}
