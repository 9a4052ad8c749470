// Widest value texts per label and the geometry checks of the panels.
#include "LayoutChecks.h"

#include "DeviceStatus.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStatusBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// What each read can put into its label at the most.
const std::map<QString, QStringList>& WidestTexts()
{
    static const QStringList unsigned32 = {"4294967295"};
    static const QStringList signed32 = {"-2147483648"};
    static const std::map<QString, QStringList> texts = [] {
        std::map<QString, QStringList> table = {
            {"lb_vmax", unsigned32}, {"lb_vmin", unsigned32}, {"lb_accel", unsigned32}, {"lb_decel", unsigned32},
            {"lbvact", unsigned32},  {"lb_cmdnum", unsigned32},
            {"lb_tx", signed32},     {"lb_ty", signed32},     {"lb_tz", signed32},      {"lb_tu", signed32},
            {"lb_ax", signed32},     {"lb_ay", signed32},     {"lb_az", signed32},      {"lb_au", signed32},
            {"lb_raccuracy", {"255"}},                // one byte
            {"lb_version", {"V255.255", "00.00"}},    // major and minor byte; the failure text
            {"lbbaud", {"921600", "?????", "-----"}}, // the fastest rate; before and after a failed open
        };
        QStringList states;
        for (unsigned state = 0; state < 16; ++state)
            states << QString::fromStdString(RunStateName(state));
        table["lb_runstate"] = states;
        return table;
    }();
    return texts;
}

QString WidestAt(const QLabel& label, const QStringList& texts)
{
    return *std::max_element(texts.begin(), texts.end(), [&label](const QString& a, const QString& b) {
        return label.fontMetrics().horizontalAdvance(a) < label.fontMetrics().horizontalAdvance(b);
    });
}

bool InStatusBar(const QWidget& widget)
{
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QStatusBar*>(up))
            return true;
    return false;
}

std::vector<QLabel*> ValueLabels(const QWidget& window)
{
    std::vector<QLabel*> labels;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->objectName().isEmpty() && !InStatusBar(*label))
            labels.push_back(label);
    return labels;
}

// Captions have no object name; their text tells which one it is.
std::string Describe(const QWidget& widget, const QWidget& window)
{
    QString name = widget.objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(widget.metaObject()->className());
        if (auto* label = qobject_cast<const QLabel*>(&widget))
            name += " \"" + label->text() + '"';
        else if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
            name += " \"" + button->text() + '"';
    }
    const QRect inWindow(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(name)
        .arg(inWindow.x())
        .arg(inWindow.y())
        .arg(inWindow.width())
        .arg(inWindow.height())
        .toStdString();
}

std::vector<QWidget*> VisibleChildren(const QWidget& parent)
{
    std::vector<QWidget*> children;
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow())
            children.push_back(child);
    return children;
}

void ExpectChildrenApart(const QWidget& parent, const QWidget& window)
{
    const std::vector<QWidget*> children = VisibleChildren(parent);
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_TRUE(parent.rect().contains(children[i]->geometry()))
            << Describe(*children[i], window) << " sticks out of " << Describe(parent, window);
        for (std::size_t j = i + 1; j < children.size(); ++j)
            EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()))
                << Describe(*children[i], window) << " overlaps " << Describe(*children[j], window);
        ExpectChildrenApart(*children[i], window);
    }
}

} // namespace

void ShowWidestValues(QWidget& window)
{
    for (QLabel* label : ValueLabels(window)) {
        const auto texts = WidestTexts().find(label->objectName());
        if (texts == WidestTexts().end()) {
            ADD_FAILURE() << "no widest text for the value label " << label->objectName().toStdString();
            continue;
        }
        label->setText(WidestAt(*label, texts->second));
    }
}

void ExpectValueLabelsUncut(const QWidget& window)
{
    for (QLabel* label : ValueLabels(window)) {
        if (!label->isVisible())
            continue;
        // The plain label's measure, whatever the label class adds to it.
        const QSize needed = label->QLabel::sizeHint();
        const std::string cut = Describe(*label, window) + " cuts \"" + label->text().toStdString() + '"';
        EXPECT_GE(label->width(), needed.width()) << cut;
        EXPECT_GE(label->height(), needed.height()) << cut;
    }
}

void ExpectNoOverlaps(const QWidget& window)
{
    ExpectChildrenApart(window, window);
}

void ExpectDesignedSizeOrWhatItNeeds(const QWidget& window, QSize designed)
{
    EXPECT_EQ(window.size(), designed.expandedTo(window.minimumSizeHint()));
}
