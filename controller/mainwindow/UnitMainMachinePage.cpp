// The Machine page: how the machine homes, how far each axis may travel,
// how fast it jogs, and the touch plate; kept in section Machine of the
// settings file, in the settings' length unit.
#include "UnitMain.h"

#include "LocaleNumbers.h"
#include "NamedWidget.h"
#include "SettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr const char* AxisNames[] = {"X", "Y", "Z"};
constexpr const char* Inputs[] = {"RX", "RY", "RZ", "RU", "LX", "LY", "LZ", "LU"};

QLineEdit* NumberEdit(const std::string& name)
{
    auto* edit = Named(new QLineEdit, name.c_str());
    edit->setFixedWidth(90);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QString Number(double value)
{
    return FormatFixed(value, 4);
}

} // namespace

QWidget* Tfmmain::BuildMachineTab()
{
    // Taller than the window: it scrolls rather than grow the window.
    auto* scroll = Named(new QScrollArea, "TabMachine");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* tab = new QWidget;
    scroll->setWidget(tab);
    auto* outer = new QVBoxLayout(tab);
    auto* box = Named(new QGroupBox(QStringLiteral("Homing, travel and jog (lengths in the unit, speeds in units/min)")),
                      "MachineGroup");
    auto* grid = new QGridLayout(box);
    const char* const rows[] = {"Home (take part)", "Direction", "Switch", "Seek speed", "Locate speed",
                                "Pull-off", "Home position", "Check travel", "Travel min", "Travel max",
                                "Jog speed"};
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row)
        grid->addWidget(new QLabel(QString::fromLatin1(rows[row])), row + 1, 0);
    for (int axis = 0; axis < 3; ++axis) {
        const std::string prefix = std::string("_") + static_cast<char>('x' + axis) + "_";
        AxisSetupFields& f = AxisFields[static_cast<std::size_t>(axis)];
        grid->addWidget(new QLabel(QString::fromLatin1(AxisNames[axis])), 0, axis + 1, Qt::AlignHCenter);
        f.Home = Named(new QCheckBox, ("cb" + prefix + "home").c_str());
        f.HomeDir = Named(new QComboBox, ("cb" + prefix + "homedir").c_str());
        f.HomeDir->addItems({QStringLiteral("+"), QStringLiteral("-")});
        f.HomeSwitch = Named(new QComboBox, ("cb" + prefix + "homeswitch").c_str());
        f.HomeSwitch->addItems({QStringLiteral("R"), QStringLiteral("L")});
        f.HomeSeek = NumberEdit("ed" + prefix + "homeseek");
        f.HomeLocate = NumberEdit("ed" + prefix + "homelocate");
        f.HomePullOff = NumberEdit("ed" + prefix + "homepulloff");
        f.HomePosition = NumberEdit("ed" + prefix + "homeposition");
        f.Travel = Named(new QCheckBox, ("cb" + prefix + "travel").c_str());
        f.TravelMin = NumberEdit("ed" + prefix + "travelmin");
        f.TravelMax = NumberEdit("ed" + prefix + "travelmax");
        f.JogSpeed = NumberEdit("ed" + prefix + "jogspeed");
        QWidget* const column[] = {f.Home,        f.HomeDir, f.HomeSwitch, f.HomeSeek,  f.HomeLocate, f.HomePullOff,
                                   f.HomePosition, f.Travel, f.TravelMin,  f.TravelMax, f.JogSpeed};
        for (int row = 0; row < static_cast<int>(std::size(column)); ++row)
            grid->addWidget(column[row], row + 1, axis + 1);
    }
    int row = static_cast<int>(std::size(rows)) + 1;
    ed_homeorder = Named(new QLineEdit, "ed_homeorder");
    ed_homeorder->setFixedWidth(90);
    ed_homingsearch = NumberEdit("ed_homingsearch");
    grid->addWidget(new QLabel(QStringLiteral("Home order")), row, 0);
    grid->addWidget(ed_homeorder, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Longest search")), row, 0);
    grid->addWidget(ed_homingsearch, row++, 1);
    ed_safez = NumberEdit("ed_safez");
    grid->addWidget(new QLabel(QStringLiteral("Safe Z (machine)")), row, 0);
    grid->addWidget(ed_safez, row++, 1);
    grid->setColumnStretch(4, 1);
    outer->addWidget(box);

    auto* plate = Named(new QGroupBox(QStringLiteral("Touch plate")), "PlateGroup");
    auto* plateGrid = new QGridLayout(plate);
    cb_plateinput = Named(new QComboBox, "cb_plateinput");
    cb_plateinput->addItem(QStringLiteral("none"));
    for (const char* input : Inputs)
        cb_plateinput->addItem(QString::fromLatin1(input));
    ed_platethickness = NumberEdit("ed_platethickness");
    ed_platespeed = NumberEdit("ed_platespeed");
    ed_platemaxdistance = NumberEdit("ed_platemaxdistance");
    ed_plateretract = NumberEdit("ed_plateretract");
    const std::pair<const char*, QWidget*> plateRows[] = {{"Input", cb_plateinput},
                                                          {"Thickness", ed_platethickness},
                                                          {"Speed", ed_platespeed},
                                                          {"Longest way down", ed_platemaxdistance},
                                                          {"Retract", ed_plateretract}};
    for (int k = 0; k < static_cast<int>(std::size(plateRows)); ++k) {
        plateGrid->addWidget(new QLabel(QString::fromLatin1(plateRows[k].first)), k, 0);
        plateGrid->addWidget(plateRows[k].second, k, 1);
    }
    plateGrid->setColumnStretch(2, 1);
    outer->addWidget(plate);
    btn_savemachine = Named(new QPushButton(QStringLiteral("Save")), "btn_savemachine");
    connect(btn_savemachine, &QPushButton::clicked, this, [this] { btn_savemachineClick(); });
    outer->addWidget(btn_savemachine, 0, Qt::AlignLeft);
    outer->addStretch(1);
    return scroll;
}

void Tfmmain::ShowMachineSetup()
{
    const MachineSetup& s = machineSetup_;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const AxisSetup& a = s.Axes[axis];
        AxisSetupFields& f = AxisFields[axis];
        f.Home->setChecked(a.Home);
        f.HomeDir->setCurrentIndex(a.HomeDir > 0 ? 0 : 1);
        f.HomeSwitch->setCurrentIndex(a.HomeSwitchR ? 0 : 1);
        f.HomeSeek->setText(Number(a.HomeSeek));
        f.HomeLocate->setText(Number(a.HomeLocate));
        f.HomePullOff->setText(Number(a.HomePullOff));
        f.HomePosition->setText(Number(a.HomePosition));
        f.Travel->setChecked(a.Travel);
        f.TravelMin->setText(Number(a.TravelMin));
        f.TravelMax->setText(Number(a.TravelMax));
        f.JogSpeed->setText(Number(a.JogSpeed));
    }
    ed_homeorder->setText(QString::fromStdString(s.HomeOrder));
    ed_homingsearch->setText(Number(s.HomingSearch));
    ed_safez->setText(Number(s.SafeZ));
    cb_plateinput->setCurrentIndex(s.Plate.Input + 1);
    ed_platethickness->setText(Number(s.Plate.Thickness));
    ed_platespeed->setText(Number(s.Plate.Speed));
    ed_platemaxdistance->setText(Number(s.Plate.MaxDistance));
    ed_plateretract->setText(Number(s.Plate.Retract));
}

// Throws the conversion error of the first field that is no number.
MachineSetup Tfmmain::SetupFromFields() const
{
    MachineSetup s;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        AxisSetup& a = s.Axes[axis];
        const AxisSetupFields& f = AxisFields[axis];
        a.Home = f.Home->isChecked();
        a.HomeDir = f.HomeDir->currentIndex() == 0 ? 1 : -1;
        a.HomeSwitchR = f.HomeSwitch->currentIndex() == 0;
        a.HomeSeek = ParseFloat(f.HomeSeek->text());
        a.HomeLocate = ParseFloat(f.HomeLocate->text());
        a.HomePullOff = ParseFloat(f.HomePullOff->text());
        a.HomePosition = ParseFloat(f.HomePosition->text());
        a.Travel = f.Travel->isChecked();
        a.TravelMin = ParseFloat(f.TravelMin->text());
        a.TravelMax = ParseFloat(f.TravelMax->text());
        a.JogSpeed = ParseFloat(f.JogSpeed->text());
    }
    s.HomeOrder = ed_homeorder->text().trimmed().toUpper().toStdString();
    s.HomingSearch = ParseFloat(ed_homingsearch->text());
    s.SafeZ = ParseFloat(ed_safez->text());
    s.Plate.Input = cb_plateinput->currentIndex() - 1;
    s.Plate.Thickness = ParseFloat(ed_platethickness->text());
    s.Plate.Speed = ParseFloat(ed_platespeed->text());
    s.Plate.MaxDistance = ParseFloat(ed_platemaxdistance->text());
    s.Plate.Retract = ParseFloat(ed_plateretract->text());
    return s;
}

void Tfmmain::btn_savemachineClick()
{
    GuardConversion([this] {
        MachineSetup s = SetupFromFields();
        if (const std::string problem = s.Problem(); !problem.empty()) {
            ShowMessage(QString::fromStdString(problem));
            return;
        }
        machineSetup_ = std::move(s);
        if (SaveMachineSetup())
            SetStatusText(QStringLiteral("Machine settings saved"));
        ShowMachineSetup();
        PreviewAgain();
    });
}

bool Tfmmain::SaveMachineSetup()
{
    SettingsFile file(settingsPath_);
    // A file that exists but cannot be read is not overwritten.
    const bool saved = file.Load() && machineSetup_.Write(file, DecimalSeparator().toLatin1()) && file.Save();
    if (!saved)
        ShowMessage(QStringLiteral("Unable to write to %1").arg(QString::fromLocal8Bit(settingsPath_.c_str())));
    return saved;
}
