// Arrow pair for a numeric edit; no wrap at either end.
#include "UpDown.h"

#include "StrictConvert.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Auto-repeat makes a held button emit clicked again and again, so the number keeps running.
// Without a focus policy, a click leaves the keyboard focus in the edit.
QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(16);
    return button;
}

} // namespace

TUpDown::TUpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), associate_(associate), minimum_(minimum), maximum_(maximum), position_(minimum)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = MakeArrow(Qt::UpArrow, this);
    auto* down = MakeArrow(Qt::DownArrow, this);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    layout->addWidget(up);
    layout->addWidget(down);
    // The height is read from the edit once, here; the width matches the fixed width of the
    // arrows.
    setFixedSize(16, associate->sizeHint().height());
    connect(up, &QToolButton::clicked, this, &TUpDown::StepUp);
    connect(down, &QToolButton::clicked, this, &TUpDown::StepDown);
}

void TUpDown::Step(int delta)
{
    // The edit may have been typed into since the last step; start from it.
    const int current = std::clamp(StrToIntDef(associate_->text(), position_), minimum_, maximum_);
    // The typed value is clamped before the step and the result again after it. In a range of 1 to
    // 32, a typed 77 counts as 32 and steps down to 31, while 32 steps up to 32.
    position_ = std::clamp(current + delta, minimum_, maximum_);
    associate_->setText(QString::number(position_));
}
