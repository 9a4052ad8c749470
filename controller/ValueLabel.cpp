// Value label texts that keep the window's layout.
#include "ValueLabel.h"

#include <QLabel>

void SetValueText(QLabel& label, const QString& text)
{
    if (label.text() == text)
        return;
    // Before the window is laid out there is no size to keep.
    if (!label.isVisible()) {
        label.setText(text);
        return;
    }
    if (label.minimumSize() != label.maximumSize())
        label.setFixedSize(label.size());
    label.setText(text);
    const int needed = label.sizeHint().width();
    if (needed > label.width())
        label.setFixedWidth(needed);
}
