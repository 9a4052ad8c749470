// The Machine page: how the machine homes, how far each axis may travel,
// how fast it jogs, the touch plate, the tool change and the spindle; kept in section Machine of the
// settings file, in the settings' length unit.
#include "UnitMain.h"

#include "LocaleNumbers.h"
#include "NamedWidget.h"
#include "SettingsFile.h"
#include "uVX7Converter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>
#include <utility>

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

void AddRows(QGridLayout& grid, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid.addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        grid.addWidget(field, row++, 1);
    }
    grid.setColumnStretch(2, 1);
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
    ed_platex = NumberEdit("ed_platex");
    ed_platey = NumberEdit("ed_platey");
    AddRows(*plateGrid, {{"Input", cb_plateinput},
                         {"Thickness", ed_platethickness},
                         {"Speed", ed_platespeed},
                         {"Longest way down", ed_platemaxdistance},
                         {"Retract", ed_plateretract},
                         {"Lies at X (machine)", ed_platex},
                         {"Lies at Y (machine)", ed_platey}});
    outer->addWidget(plate);

    auto* toolBox = Named(new QGroupBox(QStringLiteral("Tool change (M6) and spindle")), "ToolChangeGroup");
    auto* toolGrid = new QGridLayout(toolBox);
    cb_toolpark = Named(new QCheckBox(QStringLiteral("Park at Safe Z over X, Y")), "cb_toolpark");
    ed_toolx = NumberEdit("ed_toolx");
    ed_tooly = NumberEdit("ed_tooly");
    cb_toolprobe = Named(new QCheckBox(QStringLiteral("Measure the new tool on the plate")), "cb_toolprobe");
    cb_manualspindle = Named(new QCheckBox(QStringLiteral("Stop at M3, M4 and M5")), "cb_manualspindle");
    AddRows(*toolGrid, {{"Park", cb_toolpark},
                        {"Park X (machine)", ed_toolx},
                        {"Park Y (machine)", ed_tooly},
                        {"New tool", cb_toolprobe},
                        {"Spindle switched by hand", cb_manualspindle}});
    outer->addWidget(toolBox);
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
    ed_platex->setText(Number(s.Plate.X));
    ed_platey->setText(Number(s.Plate.Y));
    cb_toolpark->setChecked(s.ToolChange.Park);
    ed_toolx->setText(Number(s.ToolChange.X));
    ed_tooly->setText(Number(s.ToolChange.Y));
    cb_toolprobe->setChecked(s.ToolChange.Probe);
    cb_manualspindle->setChecked(s.ManualSpindle);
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
    s.Plate.X = ParseFloat(ed_platex->text());
    s.Plate.Y = ParseFloat(ed_platey->text());
    s.ToolChange.Park = cb_toolpark->isChecked();
    s.ToolChange.X = ParseFloat(ed_toolx->text());
    s.ToolChange.Y = ParseFloat(ed_tooly->text());
    s.ToolChange.Probe = cb_toolprobe->isChecked();
    s.ManualSpindle = cb_manualspindle->isChecked();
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
        ApplyJobSetup(machineSetup_, settingsUnitsPerStep_, Converter->Param);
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
