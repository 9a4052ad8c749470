#include "CurrentRowFollower.h"

#include "ScreenFrame.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

CurrentRowFollower::CurrentRowFollower(QAbstractItemView& view) : QObject(&view), view_(view)
{
    // Auto scroll would scroll on every change of the current row.
    view_.setAutoScroll(false);
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, [this] { view_.scrollTo(view_.currentIndex()); });
    connect(view_.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!pending_.isActive())
            pending_.start(ScreenFrameMs(view_));
    });
}
