// The label that shows a device value. It keeps room for the widest text
// its field can show: a cut-off number reads as another number, and the
// panel should not shift each time a value grows or shrinks.
#pragma once

#include <QLabel>
#include <QStringList>

class TValueFieldLabel : public QLabel {
    Q_OBJECT
public:
    // widest: every text that may be the widest the field shows; which one
    // is depends on the font.
    TValueFieldLabel(const QString& text, QStringList widest, QWidget* parent);

    // The widest of them at the label's font.
    QString WidestText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize WithRoom(QSize hint) const;
    int TextWidth(const QString& text) const;

    QStringList widest_;
};
