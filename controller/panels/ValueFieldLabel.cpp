// Value labels sized for their widest text.
#include "ValueFieldLabel.h"

#include <QFontMetrics>

#include <algorithm>

TValueFieldLabel::TValueFieldLabel(const QString& text, QStringList widest, QWidget* parent)
    : QLabel(text, parent), widest_(std::move(widest))
{
    setTextFormat(Qt::PlainText);
}

QString TValueFieldLabel::WidestText() const
{
    const auto widest = std::max_element(widest_.begin(), widest_.end(), [this](const QString& a, const QString& b) {
        return TextWidth(a) < TextWidth(b);
    });
    return widest == widest_.end() ? QString() : *widest;
}

QSize TValueFieldLabel::sizeHint() const
{
    return WithRoom(QLabel::sizeHint());
}

QSize TValueFieldLabel::minimumSizeHint() const
{
    return WithRoom(QLabel::minimumSizeHint());
}

// QLabel's hint is its text's width plus margins that do not depend on the
// text, so swapping in the widest text's width gives that text's hint.
QSize TValueFieldLabel::WithRoom(QSize hint) const
{
    hint.rwidth() += std::max(0, TextWidth(WidestText()) - TextWidth(text()));
    return hint;
}

// Measured the way QLabel measures a single line.
int TValueFieldLabel::TextWidth(const QString& text) const
{
    return fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextSingleLine, text).width();
}
