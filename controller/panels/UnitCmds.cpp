// Device command panel: handlers read their edits, run one device
// operation, show what a read returned and log the result.
#include "UnitCmds.h"

#include "PanelControls.h"
#include "StrictConvert.h"
#include "UnitVX7.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Defaults of the two edits that fall back instead of raising.
constexpr std::int32_t DelayFallback = 100;
constexpr std::int32_t RadiusAccuracyFallback = 1;

constexpr int SmallEdit = 34;
// Frame and margins a push button puts around its caption.
constexpr int CaptionPadding = 16;

// One width for all buttons of the panel, from its widest caption.
int CommonButtonWidth(const QWidget* panel)
{
    int widest = 0;
    for (const char* caption : {"Get Accel", "Get Decel", "Set Accel", "Set Decel", "CMD_NUM", "FIFORST", "GetVAct"})
        widest = std::max(widest, panel->fontMetrics().horizontalAdvance(QLatin1String(caption)));
    return widest + CaptionPadding;
}

struct TRadiusAccuracyTexts {
    const char* setLabel;
    const char* getLabel;
    const char* getButtonName;
};

TRadiusAccuracyTexts RadiusAccuracyTexts(TCmdsPanel::THost host)
{
    if (host == TCmdsPanel::THost::TestProgram)
        return {"set radius accuracy:..", "get radius accuracy:..", "btn_getraccuracy"};
    return {"set radius error:..", "get radius err:..", "btn_get_raccuracy"};
}

struct TCaptionedEdit {
    const char* caption;
    const char* name;
    QLineEdit** edit;
};

// Five small edits in a row, each under its caption, in rows 0 and 1.
void AddEditRow(QGridLayout* grid, const QString& initial, const std::array<TCaptionedEdit, 5>& edits)
{
    QWidget* group = grid->parentWidget();
    for (int column = 0; column < 5; ++column) {
        grid->addWidget(MakeLabel(group, QLatin1String(edits[column].caption)), 0, column);
        *edits[column].edit = MakeEdit(group, edits[column].name, initial, SmallEdit);
        grid->addWidget(*edits[column].edit, 1, column);
    }
}

QGroupBox* MakeGroup(QWidget* parent, const QString& caption)
{
    auto* group = new QGroupBox(caption, parent);
    return group;
}

QGridLayout* TightGrid(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(3, 2, 3, 3);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    return grid;
}

QString Unsigned(std::uint32_t value)
{
    return QString::number(value);
}

QString Signed(std::int32_t value)
{
    return QString::number(value);
}

// The shape of every read handler: show the value only when the read succeeded.
template <class Value, class Show>
ResultCode ReadThenShow(ResultCode (*read)(TPortHandle, Value&), TPortHandle port, Show show)
{
    Value value{};
    const ResultCode result = read(port, value);
    if (result == RESULT_SUCCESS)
        show(value);
    return result;
}

// The texts that may be the widest each kind of read shows.
QStringList WidestUnsigned()
{
    return {Unsigned(std::numeric_limits<std::uint32_t>::max())};
}

QStringList WidestSigned()
{
    return {Signed(std::numeric_limits<std::int32_t>::min())};
}

QStringList WidestByte()
{
    return {Unsigned(0xFF)};
}

QStringList WidestVersions()
{
    return {QString::fromStdString(FormatVersion(0xFFFF)), QStringLiteral("00.00")};
}

// Which name is widest depends on the font.
QStringList RunStateNames()
{
    QStringList names;
    for (unsigned state = 0; state < 16; ++state)
        names << QString::fromStdString(RunStateName(state));
    return names;
}

// Field texts go to the device as typed; 8-bit like the wire.
std::string WireText(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

TCmdsPanel::TCmdsPanel(QWidget* parent, const TPortHandle& port, LogSink statusText, THost host)
    : TDevicePanel(parent, port, std::move(statusText)), host_(host)
{
    setObjectName(QStringLiteral("StepperPanel"));
    UsePanelFont(this);
    buttonWidth_ = CommonButtonWidth(this);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(2, 2, 2, 2);
    columns->setSpacing(3);

    columns->addWidget(BuildMotionGroup());

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(BuildSpeedGroup());
    middle->addWidget(BuildCommandsGroup());
    middle->addWidget(BuildVersionGroup());
    middle->addStretch(1);
    columns->addLayout(middle);

    columns->addWidget(BuildPositionGroup());

    ConnectHandlers();
    FormCreate();
}

QWidget* TCmdsPanel::BuildMotionGroup()
{
    auto* group = MakeGroup(this, QStringLiteral("Motion (FIFO)"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(4);
    column->addWidget(BuildLinearGroup());
    column->addWidget(BuildCircularGroup());

    auto* delayRow = new QHBoxLayout;
    btn_delay = MakeButton(group, "btn_delay", QStringLiteral("Delay"), buttonWidth_);
    ed_sleep = MakeEdit(group, "ed_sleep", QStringLiteral("500000"), 70);
    delayRow->addWidget(btn_delay);
    delayRow->addWidget(ed_sleep);
    delayRow->addStretch(1);
    column->addLayout(delayRow);
    auto* range = MakeLabel(group, QStringLiteral("x1 µs (min. 1µs - max 20s in 1µs steps)"));
    range->setWordWrap(true);
    column->addWidget(range);
    column->addWidget(MakeLabel(group, QStringLiteral("(1 = 1µs ; 1000 = ms)")));
    column->addStretch(1);
    return group;
}

QWidget* TCmdsPanel::BuildLinearGroup()
{
    auto* group = MakeGroup(this, QStringLiteral("Linear"));
    auto* grid = TightGrid(group);
    AddEditRow(grid, QString(), {{{"N", "ed_num", &ed_num}, {"X", "ed_x", &ed_x}, {"Y", "ed_y", &ed_y},
                                  {"Z", "ed_z", &ed_z}, {"U", "ed_u", &ed_u}}});
    btn_rel = MakeButton(group, "btn_rel", QStringLiteral("rel"), SmallEdit);
    btn_abs = MakeButton(group, "btn_abs", QStringLiteral("abs"), SmallEdit);
    btn_act = MakeButton(group, "btn_act", QStringLiteral("act"), SmallEdit);
    grid->addWidget(btn_rel, 2, 1);
    grid->addWidget(btn_abs, 2, 2);
    grid->addWidget(btn_act, 2, 4);
    return group;
}

QWidget* TCmdsPanel::BuildCircularGroup()
{
    auto* group = MakeGroup(this, QStringLiteral("Circular"));
    auto* grid = TightGrid(group);
    AddEditRow(grid, QStringLiteral("0"), {{{"Ax1", "ed_axis1", &ed_axis1}, {"Ax2", "ed_axis2", &ed_axis2},
                                          {"I (dx)", "ed_i", &ed_i}, {"J (dy)", "ed_j", &ed_j},
                                          {"NUM", "ed_cmdnum", &ed_cmdnum}}});
    grid->addWidget(MakeLabel(group, QStringLiteral("Ebene")), 2, 0);
    cb_plane = new QComboBox(group);
    cb_plane->setObjectName(QStringLiteral("cb_plane"));
    cb_plane->addItems({"XY", "XZ", "XU", "YZ", "YU", "ZU"});
    grid->addWidget(cb_plane, 2, 1);
    cb_cw = MakeCheck(group, "cb_cw", QStringLiteral("CW / CCW"), true);
    if (host_ == THost::TestProgram)
        cb_cw->setToolTip(QStringLiteral("Clockwise / Counter Clockwise"));
    cb_inc_ij = MakeCheck(group, "cb_inc_ij", QStringLiteral("I-J INC / ABS"), true);
    cb_inc_ep = MakeCheck(group, "cb_inc_ep", QStringLiteral("EP INC / ABS"), false);
    grid->addWidget(cb_cw, 2, 2, 1, 3);
    grid->addWidget(cb_inc_ij, 3, 0, 1, 3);
    grid->addWidget(cb_inc_ep, 4, 0, 1, 3);
    btn_kreis = MakeButton(group, "btn_kreis", QStringLiteral("circle"), buttonWidth_);
    grid->addWidget(btn_kreis, 3, 3, 2, 2);
    btn_kreis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return group;
}

QWidget* TCmdsPanel::BuildSpeedGroup()
{
    auto* group = MakeGroup(this, QStringLiteral("Speed"));
    auto* grid = TightGrid(group);
    cb_fifo = MakeCheck(group, "cb_fifo", QStringLiteral("USE FIFO"));
    grid->addWidget(cb_fifo, 0, 0, 1, 4);
    struct TRow {
        QPushButton** set;
        const char* setName;
        const char* setCaption;
        QLineEdit** edit;
        const char* editName;
        QPushButton** get;
        const char* getName;
        const char* getCaption;
        QLabel** label;
        const char* labelName;
        const char* initial;
    };
    const TRow rows[] = {
        {&btn_svmax, "btn_svmax", "Set Vmax", &ed_vmax, "ed_vmax", &btn_gvmax, "btn_gvmax", "Get Vmax", &lb_vmax, "lb_vmax", "1000"},
        {&btn_svmin, "btn_svmin", "Set Vmin", &ed_vmin, "ed_vmin", &btn_gvmin, "btn_gvmin", "Get Vmin", &lb_vmin, "lb_vmin", "100"},
        {&btn_saccel, "btn_saccel", "Set Accel", &ed_accel, "ed_accel", &btn_gaccel, "btn_gaccel", "Get Accel", &lb_accel, "lb_accel", "100"},
        {&btn_sdecel, "btn_sdecel", "Set Decel", &ed_decel, "ed_decel", &btn_gdecel, "btn_gdecel", "Get Decel", &lb_decel, "lb_decel", "100"},
    };
    int rowIndex = 1;
    for (const TRow& row : rows) {
        *row.set = MakeButton(group, row.setName, QLatin1String(row.setCaption), buttonWidth_);
        *row.edit = MakeEdit(group, row.editName, QLatin1String(row.initial), 42);
        *row.get = MakeButton(group, row.getName, QLatin1String(row.getCaption), buttonWidth_);
        *row.label = MakeValueLabel(group, row.labelName, QLatin1String(row.initial), WidestUnsigned());
        grid->addWidget(*row.set, rowIndex, 0);
        grid->addWidget(*row.edit, rowIndex, 1);
        grid->addWidget(*row.get, rowIndex, 2);
        grid->addWidget(*row.label, rowIndex, 3);
        ++rowIndex;
    }
    return group;
}

QWidget* TCmdsPanel::BuildCommandsGroup()
{
    auto* group = MakeGroup(this, QStringLiteral("Commands"));
    auto* grid = TightGrid(group);
    btn_hstop = MakeButton(group, "btn_hstop", QStringLiteral("HStop"), buttonWidth_);
    btn_sstop = MakeButton(group, "btn_sstop", QStringLiteral("SStop"), buttonWidth_);
    btn_fiforst = MakeButton(group, "btn_fiforst", QStringLiteral("FIFORST"), buttonWidth_);
    btn_continue = MakeButton(group, "btn_continue", QStringLiteral("Cont."), buttonWidth_);
    btn_reset_intflag = MakeButton(group, "btn_reset_intflag", QStringLiteral("rstFlag"), buttonWidth_);
    btn_set_raccuracy = MakeButton(group, "btn_set_raccuracy", QStringLiteral("Set RA"), buttonWidth_);
    btn_get_raccuracy = MakeButton(group, RadiusAccuracyTexts(host_).getButtonName, QStringLiteral("Get RA"), buttonWidth_);
    ed_raccuracy = MakeEdit(group, "ed_raccuracy", QStringLiteral("2"), 46);
    lb_raccuracy = MakeValueLabel(group, "lb_raccuracy", QStringLiteral("2"), WidestByte());
    grid->addWidget(btn_hstop, 0, 0);
    grid->addWidget(btn_sstop, 0, 1);
    grid->addWidget(btn_fiforst, 0, 2);
    grid->addWidget(btn_continue, 1, 0);
    grid->addWidget(btn_reset_intflag, 1, 1);
    grid->addWidget(btn_set_raccuracy, 2, 0);
    grid->addWidget(ed_raccuracy, 2, 1);
    grid->addWidget(btn_get_raccuracy, 2, 2);
    grid->addWidget(lb_raccuracy, 2, 3);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* TCmdsPanel::BuildPositionGroup()
{
    auto* group = MakeGroup(this, QStringLiteral("Position a. Status"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(3, 2, 3, 3);
    column->setSpacing(2);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    btn_getTargPos = MakeButton(group, "btn_getTargPos", QStringLiteral("TargPos"), buttonWidth_);
    btn_getacts = MakeButton(group, "btn_getacts", QStringLiteral("GetActs"), buttonWidth_);
    btn_getposition = MakeButton(group, "btn_getposition", QStringLiteral("ActPos"), buttonWidth_);
    btn_GetVact = MakeButton(group, "btn_GetVact", QStringLiteral("GetVAct"), buttonWidth_);
    btn_cmdnum = MakeButton(group, "btn_cmdnum", QStringLiteral("CMD_NUM"), buttonWidth_);
    btn_status = MakeButton(group, "btn_status", QStringLiteral("Status"), buttonWidth_);
    buttons->addWidget(btn_getTargPos, 0, 0);
    buttons->addWidget(btn_getacts, 0, 1);
    buttons->addWidget(btn_getposition, 1, 0);
    buttons->addWidget(btn_GetVact, 1, 1);
    buttons->addWidget(btn_cmdnum, 2, 0);
    buttons->addWidget(btn_status, 2, 1);
    column->addLayout(buttons);

    // Target and actual positions side by side, one row per axis.
    auto* positions = new QGridLayout;
    positions->setHorizontalSpacing(6);
    positions->setVerticalSpacing(0);
    positions->addWidget(MakeLabel(group, QStringLiteral("Target")), 0, 1);
    positions->addWidget(MakeLabel(group, QStringLiteral("Actual")), 0, 2);
    const char* axes[] = {"X", "Y", "Z", "U"};
    const char* targetNames[] = {"lb_tx", "lb_ty", "lb_tz", "lb_tu"};
    const char* actualNames[] = {"lb_ax", "lb_ay", "lb_az", "lb_au"};
    QLabel** targets[] = {&lb_tx, &lb_ty, &lb_tz, &lb_tu};
    QLabel** actuals[] = {&lb_ax, &lb_ay, &lb_az, &lb_au};
    for (int axis = 0; axis < 4; ++axis) {
        positions->addWidget(MakeLabel(group, QLatin1String(axes[axis])), axis + 1, 0);
        *targets[axis] = MakeValueLabel(group, targetNames[axis], QStringLiteral("0"), WidestSigned());
        *actuals[axis] = MakeValueLabel(group, actualNames[axis], QStringLiteral("0"), WidestSigned());
        positions->addWidget(*targets[axis], axis + 1, 1);
        positions->addWidget(*actuals[axis], axis + 1, 2);
    }
    // V and NUM have no target value: their captions may take its column,
    // and the caption column needs no more than an axis letter.
    positions->addWidget(MakeLabel(group, QStringLiteral("V")), 5, 0, 1, 2);
    lbvact = MakeValueLabel(group, "lbvact", QStringLiteral("0"), WidestUnsigned());
    positions->addWidget(lbvact, 5, 2);
    positions->addWidget(MakeLabel(group, QStringLiteral("NUM")), 6, 0, 1, 2);
    lb_cmdnum = MakeValueLabel(group, "lb_cmdnum", QStringLiteral("0"), WidestUnsigned());
    positions->addWidget(lb_cmdnum, 6, 2);
    positions->setColumnStretch(1, 1);
    positions->setColumnStretch(2, 1);
    column->addLayout(positions);

    // Switch and flag rows: L inputs above R inputs, as on the device.
    auto* bits = new QGridLayout;
    bits->setHorizontalSpacing(0);
    bits->setVerticalSpacing(0);
    struct TBitRow {
        const char* names[4];
        const char* captions[4];
        QCheckBox** boxes[4];
    };
    const TBitRow rows[] = {
        {{"cb_lx", "cb_ly", "cb_lz", "cb_lu"}, {"LX", "LY", "LZ", "LU"}, {&cb_lx, &cb_ly, &cb_lz, &cb_lu}},
        {{"cb_rx", "cb_ry", "cb_rz", "cb_ru"}, {"RX", "RY", "RZ", "RU"}, {&cb_rx, &cb_ry, &cb_rz, &cb_ru}},
        {{"cb_flx", "cb_fly", "cb_flz", "cb_flu"}, {"LX", "LY", "LZ", "LU"}, {&cb_flx, &cb_fly, &cb_flz, &cb_flu}},
        {{"cb_frx", "cb_fry", "cb_frz", "cb_fru"}, {"RX", "RY", "RZ", "RU"}, {&cb_frx, &cb_fry, &cb_frz, &cb_fru}},
    };
    // Each row caption sits above its two rows of boxes.
    bits->addWidget(MakeLabel(group, QStringLiteral("Switch")), 0, 0, 1, 4);
    bits->addWidget(MakeLabel(group, QStringLiteral("Flag")), 3, 0, 1, 4);
    for (int row = 0; row < 4; ++row)
        for (int bit = 0; bit < 4; ++bit) {
            *rows[row].boxes[bit] = MakeCheck(group, rows[row].names[bit], QLatin1String(rows[row].captions[bit]));
            bits->addWidget(*rows[row].boxes[bit], row + 1 + row / 2, bit);
        }
    column->addLayout(bits);

    auto* state = new QHBoxLayout;
    state->addWidget(MakeLabel(group, QStringLiteral("State")));
    lb_runstate = MakeValueLabel(group, "lb_runstate", QStringLiteral("STOPPED"), RunStateNames());
    state->addWidget(lb_runstate, 1);
    column->addLayout(state);
    cb_fifoenabled = MakeCheck(group, "cb_fifoenabled", QStringLiteral("FIFO ENABLED"));
    cb_error = MakeCheck(group, "cb_error", QStringLiteral("ERROR"));
    cb_delay = MakeCheck(group, "cb_delay", QStringLiteral("DELAY"));
    column->addWidget(cb_fifoenabled);
    column->addWidget(cb_error);
    column->addWidget(cb_delay);
    column->addStretch(1);
    return group;
}

QWidget* TCmdsPanel::BuildVersionGroup()
{
    auto* group = MakeGroup(this, QStringLiteral("Version"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(4, 2, 4, 4);
    btn_version = MakeButton(group, "btn_version", QStringLiteral("Version"), buttonWidth_);
    lb_version = MakeValueLabel(group, "lb_version", QStringLiteral("0000"), WidestVersions());
    row->addWidget(btn_version);
    row->addWidget(lb_version, 1);
    return group;
}

void TCmdsPanel::ConnectHandlers()
{
    OnClick(btn_hstop, &TCmdsPanel::btn_hstopClick);
    OnClick(btn_sstop, &TCmdsPanel::btn_sstopClick);
    OnClick(btn_fiforst, &TCmdsPanel::btn_fiforstClick);
    OnClick(btn_continue, &TCmdsPanel::btn_continueClick);
    OnClick(btn_reset_intflag, &TCmdsPanel::btn_reset_intflagClick);
    OnClick(btn_rel, &TCmdsPanel::btn_relClick);
    OnClick(btn_abs, &TCmdsPanel::btn_absClick);
    OnClick(btn_act, &TCmdsPanel::btn_actClick);
    OnClick(btn_kreis, &TCmdsPanel::btn_kreisClick);
    OnClick(btn_delay, &TCmdsPanel::btn_delayClick);
    OnClick(btn_svmax, &TCmdsPanel::btn_svmaxClick);
    OnClick(btn_svmin, &TCmdsPanel::btn_svminClick);
    OnClick(btn_saccel, &TCmdsPanel::btn_saccelClick);
    OnClick(btn_sdecel, &TCmdsPanel::btn_sdecelClick);
    OnClick(btn_gvmax, &TCmdsPanel::btn_gvmaxClick);
    OnClick(btn_gvmin, &TCmdsPanel::btn_gvminClick);
    OnClick(btn_gaccel, &TCmdsPanel::btn_gaccelClick);
    OnClick(btn_gdecel, &TCmdsPanel::btn_gdecelClick);
    OnClick(btn_GetVact, &TCmdsPanel::btn_GetVactClick);
    OnClick(btn_getposition, &TCmdsPanel::btn_getpositionClick);
    OnClick(btn_getTargPos, &TCmdsPanel::btn_getTargPosClick);
    OnClick(btn_getacts, &TCmdsPanel::btn_getactsClick);
    OnClick(btn_status, &TCmdsPanel::btn_statusClick);
    OnClick(btn_cmdnum, &TCmdsPanel::btn_cmdnumClick);
    OnClick(btn_set_raccuracy, &TCmdsPanel::btn_set_raccuracyClick);
    if (host_ == THost::TestProgram)
        OnClick(btn_get_raccuracy, &TCmdsPanel::btn_getraccuracyClick);
    else
        OnClick(btn_get_raccuracy, &TCmdsPanel::btn_get_raccuracyClick);
    OnClick(btn_version, &TCmdsPanel::btn_versionClick);
}

void TCmdsPanel::FormCreate()
{
    cb_plane->setCurrentIndex(0);
}

// ---- control commands ----

void TCmdsPanel::btn_hstopClick()
{
    LogResult("hardstop:..", HardStop(Port()));
}

void TCmdsPanel::btn_sstopClick()
{
    LogResult("softstop:..", SoftStop(Port()));
}

void TCmdsPanel::btn_fiforstClick()
{
    LogResult("fifo reset:..", ResetFifo(Port()));
}

void TCmdsPanel::btn_continueClick()
{
    LogResult("continue:..", ContinueMotion(Port()));
}

void TCmdsPanel::btn_reset_intflagClick()
{
    LogResult("reset esflag:..", ResetSwitchFlags(Port()));
}

// ---- motion ----

QString TCmdsPanel::BuildAxisFields() const
{
    const std::pair<const char*, QLineEdit*> fields[] = {{"n", ed_num}, {"x", ed_x}, {"y", ed_y}, {"z", ed_z}, {"u", ed_u}};
    QString text;
    for (const auto& [letter, edit] : fields)
        if (!edit->text().isEmpty())
            text += QLatin1String(letter) + edit->text() + QLatin1Char(' ');
    return text;
}

void TCmdsPanel::btn_relClick()
{
    LogResult("relative:..", MoveLinear(Port(), WireText(BuildAxisFields()), true));
}

void TCmdsPanel::btn_absClick()
{
    LogResult("absolute:..", MoveLinear(Port(), WireText(BuildAxisFields()), false));
}

void TCmdsPanel::btn_actClick()
{
    LogResult("zero position:..", SetActualPosition(Port(), WireText(BuildAxisFields())));
}

void TCmdsPanel::btn_kreisClick()
{
    const auto commandNumber = static_cast<std::uint32_t>(StrToInt(ed_cmdnum->text()));
    const std::int32_t axis1 = StrToInt(ed_axis1->text());
    const std::int32_t axis2 = StrToInt(ed_axis2->text());
    const std::int32_t i = StrToInt(ed_i->text());
    const std::int32_t j = StrToInt(ed_j->text());
    LogResult("circular:..", MoveCircular(Port(), commandNumber, axis1, axis2, i, j, cb_plane->currentIndex(),
                                          cb_cw->isChecked(), cb_inc_ij->isChecked(), cb_inc_ep->isChecked()));
}

void TCmdsPanel::btn_delayClick()
{
    const auto microseconds = static_cast<std::uint32_t>(StrToIntDef(ed_sleep->text(), DelayFallback));
    LogResult("delay:..", SetDelay(Port(), microseconds));
}

// ---- speed ----

void TCmdsPanel::btn_svmaxClick()
{
    SendSpeed(SetVmax, ed_vmax, "set vmax:..");
}

void TCmdsPanel::btn_svminClick()
{
    SendSpeed(SetVmin, ed_vmin, "set vmin:..");
}

void TCmdsPanel::btn_saccelClick()
{
    SendSpeed(SetAccel, ed_accel, "set accel:..");
}

void TCmdsPanel::btn_sdecelClick()
{
    SendSpeed(SetDecel, ed_decel, "set decel:..");
}

void TCmdsPanel::ShowReadValue(QLineEdit* edit, QLabel* label, std::uint32_t value)
{
    edit->setText(Unsigned(value));
    label->setText(edit->text());
}

void TCmdsPanel::SendSpeed(SpeedSetter setter, const QLineEdit* edit, const char* logLabel)
{
    const auto value = static_cast<std::uint32_t>(StrToInt(edit->text()));
    LogResult(logLabel, setter(Port(), value, cb_fifo->isChecked()));
}

void TCmdsPanel::ReadSpeed(NumberReader reader, QLineEdit* edit, QLabel* label, const char* logLabel)
{
    LogResult(logLabel, ReadThenShow(reader, Port(), [&](std::uint32_t value) { ShowReadValue(edit, label, value); }));
}

void TCmdsPanel::btn_gvmaxClick()
{
    ReadSpeed(GetVmax, ed_vmax, lb_vmax, "get vmax:..");
}

void TCmdsPanel::btn_gvminClick()
{
    ReadSpeed(GetVmin, ed_vmin, lb_vmin, "get vmin:..");
}

void TCmdsPanel::btn_gaccelClick()
{
    ReadSpeed(GetAccel, ed_accel, lb_accel, "get accel:..");
}

void TCmdsPanel::btn_gdecelClick()
{
    ReadSpeed(GetDecel, ed_decel, lb_decel, "get decel:..");
}

// ---- position and status ----

void TCmdsPanel::btn_GetVactClick()
{
    LogResult("get vact:..", ReadThenShow(GetVact, Port(), [this](std::uint32_t value) { lbvact->setText(Unsigned(value)); }));
}

void TCmdsPanel::btn_getpositionClick()
{
    LogResult("get act. position:..", ReadThenShow(GetActualPosition, Port(), [this](const AxisQuad& position) {
                  ShowPosition({lb_ax, lb_ay, lb_az, lb_au}, position);
              }));
}

void TCmdsPanel::btn_getTargPosClick()
{
    LogResult("get target position:..", ReadThenShow(GetTargetPosition, Port(), [this](const AxisQuad& position) {
                  ShowPosition({lb_tx, lb_ty, lb_tz, lb_tu}, position);
              }));
}

void TCmdsPanel::btn_getactsClick()
{
    LogResult("get acts:..", ReadThenShow(GetActs, Port(), [this](const DeviceActs& acts) {
                  ShowPosition({lb_ax, lb_ay, lb_az, lb_au}, AxisQuad{acts.PosX, acts.PosY, acts.PosZ, acts.PosU});
                  ShowStatusFields(acts);
                  lb_cmdnum->setText(Unsigned(static_cast<std::uint32_t>(acts.CurrentLine)));
                  lbvact->setText(Unsigned(acts.Velocity));
              }));
}

void TCmdsPanel::btn_statusClick()
{
    LogResult("get status:..", ReadThenShow(GetStatus, Port(), [this](std::uint32_t word) { ShowStatusWord(word); }));
}

void TCmdsPanel::btn_cmdnumClick()
{
    LogResult("cmd num:..", ReadThenShow(GetCommandNumber, Port(), [this](std::uint32_t value) { lb_cmdnum->setText(Unsigned(value)); }));
}

void TCmdsPanel::ShowPosition(const std::array<QLabel*, 4>& labels, const AxisQuad& position)
{
    labels[0]->setText(Signed(position.X));
    labels[1]->setText(Signed(position.Y));
    labels[2]->setText(Signed(position.Z));
    labels[3]->setText(Signed(position.U));
}

void TCmdsPanel::ShowStatusWord(std::uint32_t statusWord)
{
    ShowStatusFields(DecodeStatusWord(statusWord));
}

void TCmdsPanel::ShowStatusFields(const DeviceStatus& status)
{
    // Bit order of Switches and FlagBits: RX RY RZ RU LX LY LZ LU.
    QCheckBox* const switches[] = {cb_rx, cb_ry, cb_rz, cb_ru, cb_lx, cb_ly, cb_lz, cb_lu};
    QCheckBox* const flags[] = {cb_frx, cb_fry, cb_frz, cb_fru, cb_flx, cb_fly, cb_flz, cb_flu};
    for (int bit = 0; bit < 8; ++bit) {
        switches[bit]->setChecked((status.Switches >> bit) & 1);
        flags[bit]->setChecked((status.FlagBits >> bit) & 1);
    }
    lb_runstate->setText(QString::fromStdString(RunStateName(status.RunState)));
    cb_fifoenabled->setChecked(status.FifoEnabled & 1);
    cb_error->setChecked(status.ErrorBit & 1);
    cb_delay->setChecked(status.DelayBit & 1);
}

// ---- radius accuracy and version ----

void TCmdsPanel::btn_set_raccuracyClick()
{
    const auto value = static_cast<std::uint32_t>(StrToIntDef(ed_raccuracy->text(), RadiusAccuracyFallback));
    LogResult(RadiusAccuracyTexts(host_).setLabel, SetRadiusAccuracy(Port(), value));
}

void TCmdsPanel::btn_get_raccuracyClick()
{
    GetRadiusAccuracy();
}

void TCmdsPanel::btn_getraccuracyClick()
{
    GetRadiusAccuracy();
}

void TCmdsPanel::GetRadiusAccuracy()
{
    const ResultCode result = ReadThenShow(::GetRadiusAccuracy, Port(), [this](std::uint32_t value) {
        ShowReadValue(ed_raccuracy, lb_raccuracy, value & 0xFF);
    });
    LogResult(RadiusAccuracyTexts(host_).getLabel, result);
}

void TCmdsPanel::btn_versionClick()
{
    std::uint32_t versionWord = 0;
    const ResultCode result = GetVersion(Port(), versionWord);
    lb_version->setText(result == RESULT_SUCCESS ? QString::fromStdString(FormatVersion(versionWord))
                                                 : QStringLiteral("00.00"));
    LogResult("get version:..", result);
}

// ---- the controller's dialog ----

TfmVX7::TfmVX7(QWidget* parent, const TPortHandle& port)
    : TToolDialog(parent, "fmVX7", QStringLiteral("VX7 Cmds")),
      panel_(new TCmdsPanel(this, port, [this](const QString& text) { StatusText(text); }))
{
    HostPanel(panel_, QSize(661, 407));
}
