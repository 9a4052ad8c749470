// Value label texts that keep the window's layout.
#include "ValueLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

#include <algorithm>

namespace {

// The widest text the label shows without growing, kept on the label.
constexpr char TextRoom[] = "vx7TextRoom";

// Value texts are digits, signs and separators: the sum of the characters'
// advances is their width, without the shaping a whole-text measure (or the
// label's size hint) costs on every change.
int TextWidth(const QLabel& label, const QString& text)
{
    const QFontMetrics metrics = label.fontMetrics();
    int width = 0;
    for (const QChar ch : text) {
        if (ch.unicode() < 32 || ch.unicode() > 126)
            return metrics.horizontalAdvance(text);
        width += metrics.horizontalAdvance(ch);
    }
    return width;
}

// Sizes the label to its current size or, if larger, what its text needs,
// and keeps the text width that fits.
void FixSize(QLabel& label)
{
    // Opaque: a change repaints the label alone, not every widget beneath it.
    label.setAutoFillBackground(true);
    const int hint = label.sizeHint().width();
    label.setFixedSize(std::max(label.width(), hint), label.height());
    label.setProperty(TextRoom, label.width() - (hint - TextWidth(label, label.text())));
}

} // namespace

void SetValueText(QLabel& label, const QString& text)
{
    if (label.text() == text)
        return;
    label.setText(text);
    // Before the window is laid out there is no size to keep.
    if (!label.isVisible())
        return;
    const QVariant room = label.property(TextRoom);
    if (!room.isValid() || TextWidth(label, text) > room.toInt())
        FixSize(label);
}
