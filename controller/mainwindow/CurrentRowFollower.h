// Keeps a listing's current row in view, scrolling at most once per screen
// frame. During a job the current row moves after every exchange; scrolling
// the view each time cost more than the rest of the display together, and
// the current row itself still changes at once.
#pragma once

#include <QObject>
#include <QTimer>

class QAbstractItemView;

class CurrentRowFollower : public QObject {
public:
    // Takes over the view's own scrolling to the current row; parented to it.
    explicit CurrentRowFollower(QAbstractItemView& view);

private:
    QAbstractItemView& view_;
    QTimer pending_;
};
