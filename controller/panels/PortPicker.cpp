// The scan opens each port for a moment without waiting on it, so it runs
// on the GUI thread; the port a connection holds lists as busy.
#include "PortPicker.h"

#include "PortAssignment.h"
#include "PortTable.h"

#include <QLineEdit>
#include <QMenu>

namespace {

QString Local(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

QString EntryText(const FoundPort& port)
{
    QString text = port.ComNumber != 0 ? QStringLiteral("COM%1").arg(port.ComNumber) : QStringLiteral("(new)");
    text += QStringLiteral("  ") + Local(port.Path) + QStringLiteral("  ") + Local(PortStateText(port.OpenError));
    if (!port.ById.empty())
        text += QStringLiteral("  ") + Local(port.ById);
    return text;
}

QString OutcomeText(const PortAssignment& assignment, const std::string& portPath, const std::string& settingsPath)
{
    const QString mapping = QStringLiteral("Ports:..COM%1 = %2")
                                .arg(assignment.ComNumber)
                                .arg(Local(assignment.MappedPath.empty() ? portPath : assignment.MappedPath));
    if (!assignment.Error.empty())
        return mapping + QStringLiteral(" until the program closes: ") + Local(assignment.Error);
    if (assignment.Saved && !assignment.MappedPath.empty())
        return mapping + QStringLiteral(", saved in ") + Local(settingsPath);
    return mapping;
}

} // namespace

TPortPicker::TPortPicker(QLineEdit* comNumber, std::string settingsPath, TLog log, QWidget* parent)
    : QToolButton(parent), comNumber_(comNumber), settingsPath_(std::move(settingsPath)), log_(std::move(log))
{
    setObjectName(QStringLiteral("btn_ports"));
    setText(QStringLiteral("Ports"));
    setToolTip(QStringLiteral("The serial ports of this machine: pick one to set the COM number"));
    setPopupMode(QToolButton::InstantPopup);
    auto* list = new QMenu(this);
    list->setObjectName(QStringLiteral("PortList"));
    setMenu(list);
    connect(list, &QMenu::aboutToShow, this, &TPortPicker::Refresh);
}

void TPortPicker::Refresh()
{
    found_ = ScanPorts(ComPortTable(), roots_);
    menu()->clear();
    if (found_.empty())
        menu()->addAction(QStringLiteral("No serial ports found"))->setEnabled(false);
    for (std::size_t i = 0; i < found_.size(); ++i)
        connect(menu()->addAction(EntryText(found_[i])), &QAction::triggered, this, [this, i] { Pick(i); });
}

void TPortPicker::Pick(std::size_t index)
{
    const FoundPort& port = found_.at(index);
    const PortAssignment assignment = AssignComNumber(settingsPath_, port, ComPortTable(), found_, roots_);
    if (!assignment.MappedPath.empty())
        MapComPort(assignment.ComNumber, assignment.MappedPath);
    comNumber_->setText(QString::number(assignment.ComNumber));
    log_(OutcomeText(assignment, port.Path, settingsPath_));
}
