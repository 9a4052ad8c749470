// Layout checks of the panel windows: every value label holding the widest
// text its field can show, in full, and no control covering another.
#pragma once

#include <QSize>

#include <ostream>

class QWidget;

// Sizes in failure messages as "661x407".
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << 'x' << size.height();
}

// Puts the widest text of its field into every value label of the window
// (every named label outside the status bar); a value label this table
// does not know fails the test, so a new one cannot go unchecked.
void ShowWidestValues(QWidget& window);

// Every visible value label is at least as large as Qt's own measure of
// its text asks for; a smaller one cuts the text off.
void ExpectValueLabelsUncut(const QWidget& window);

// At every level below the window, no two visible siblings share a pixel
// and every visible widget lies within its parent. Siblings, not the window's
// every pair: a control inside a group box overlaps the box by design.
void ExpectNoOverlaps(const QWidget& window);

// The designed size, grown only as far as the controls need if they do
// not fit into it.
void ExpectDesignedSizeOrWhatItNeeds(const QWidget& window, QSize designed);
