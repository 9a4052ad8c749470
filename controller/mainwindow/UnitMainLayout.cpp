// The main window's controls, their captions, initial texts and layout.
#include "UnitMain.h"

#include "CurrentRowFollower.h"
#include "LineListModel.h"
#include "NamedWidget.h"
#include "PortPicker.h"
#include "UpDown.h" // the panels' spin control

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* BoldLabel(const QString& text, const char* name)
{
    auto* label = Named(new QLabel(text), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* ValueLabel(const QString& text, const char* name)
{
    auto* label = BoldLabel(text, name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(96);
    // Not selectable: a selectable label keeps a text document that is laid
    // out anew on every change, and these change after every exchange.
    return label;
}

// Check boxes that only show device bits: the user cannot flip them.
QCheckBox* BitBox(const QString& text, const char* name)
{
    auto* box = Named(new QCheckBox(text), name);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLineEdit* Edit(const QString& text, const char* name, int width = 90)
{
    auto* edit = Named(new QLineEdit(text), name);
    edit->setFixedWidth(width);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

void Tfmmain::BuildWindow()
{
    setObjectName(QStringLiteral("fmmain"));
    setWindowTitle(QStringLiteral("Quorvex //VX7// - Simple CNC Example"));
    resize(860, 561);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 2);
    layout->addWidget(BuildConnectionBar());
    PageControl1 = Named(new QTabWidget, "PageControl1");
    PageControl1->addTab(BuildCncTab(), QStringLiteral("CNC"));
    PageControl1->addTab(BuildSettingsTab(), QStringLiteral("Settings"));
    PageControl1->addTab(BuildOffsetsTab(), QStringLiteral("Offsets"));
    PageControl1->addTab(BuildMachineTab(), QStringLiteral("Machine"));
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);
    BuildStatusBar();
}

QWidget* Tfmmain::BuildConnectionBar()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    BtnComport = Named(new QPushButton(QStringLiteral("COM?")), "BtnComport");
    BtnComport->setMinimumWidth(80);
    ed_comnr = Edit(QStringLiteral("1"), "ed_comnr", 40);
    UpDown1 = Named(new TUpDown(ed_comnr, 1, 100), "UpDown1");
    btn_ports = new TPortPicker(ed_comnr, settingsPath_, [this](const QString& text) { SetStatusText(text); });
    cb_baud = Named(new QComboBox, "cb_baud");
    for (const char* baud : {"300", "600", "1200", "1800", "2400", "4800", "7200", "9600", "14400", "19200",
                             "38400", "57600", "115200", "230400", "460800", "921600"})
        cb_baud->addItem(QString::fromLatin1(baud));
    lbbaud = Named(new QLabel(QStringLiteral("?????")), "lbbaud");
    lbbaud->setMinimumWidth(60);
    layout->addWidget(BtnComport);
    layout->addSpacing(8);
    layout->addWidget(ed_comnr);
    layout->addWidget(UpDown1);
    layout->addWidget(btn_ports);
    layout->addSpacing(8);
    layout->addWidget(cb_baud);
    layout->addWidget(lbbaud);
    layout->addStretch(1);
    return bar;
}

QWidget* Tfmmain::BuildCncTab()
{
    auto* tab = Named(new QWidget, "TabCNC");
    auto* layout = new QHBoxLayout(tab);

    auto* left = new QVBoxLayout;
    left->addWidget(BuildRunBar());
    left->addWidget(BuildPositionArea());
    auto* jogRow = new QHBoxLayout;
    jogRow->addWidget(BuildJogPad(), 0, Qt::AlignTop);
    auto* machineButtons = new QVBoxLayout;
    btn_home = Named(new QPushButton(QStringLiteral("Home")), "btn_home");
    btn_probez = Named(new QPushButton(QStringLiteral("Probe Z")), "btn_probez");
    connect(btn_home, &QPushButton::clicked, this, [this] { btn_homeClick(); });
    connect(btn_probez, &QPushButton::clicked, this, [this] { btn_probezClick(); });
    btn_outline = Named(new QPushButton(QStringLiteral("Outline")), "btn_outline");
    connect(btn_outline, &QPushButton::clicked, this, [this] { btn_outlineClick(); });
    machineButtons->addWidget(btn_home);
    machineButtons->addWidget(btn_probez);
    machineButtons->addWidget(btn_outline);
    machineButtons->addStretch(1);
    jogRow->addLayout(machineButtons);
    jogRow->addWidget(BuildNotice(), 1);
    left->addLayout(jogRow);
    left->addWidget(BuildStatusRow());
    left->addStretch(1);

    layout->addLayout(left, 3);
    QWidget* listings = BuildListingArea();
    listings->setMinimumWidth(280);
    layout->addWidget(listings, 2);
    return tab;
}

QWidget* Tfmmain::BuildRunBar()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Compact buttons leave the listings the room they need.
    const auto button = [&](QPushButton*& member, const char* caption, const char* name) {
        member = Named(new QPushButton(QString::fromLatin1(caption)), name);
        member->setFixedWidth(member->fontMetrics().horizontalAdvance(member->text()) + 20);
        layout->addWidget(member);
    };
    button(btn_run, "RUN", "btn_run");
    button(btn_stop, "STOP", "btn_stop");
    button(btn_pause, "PAUSE", "btn_pause");
    button(btn_resume, "RESUME", "btn_resume");
    layout->addSpacing(8);
    button(btn_i2c, "I2C Bus", "btn_i2c");
    button(btn_vx7, "VX7", "btn_vx7");
    layout->addSpacing(8);
    button(btn_showpath, "showpath", "btn_showpath");
    button(btn_hidepath, "hidepath", "btn_hidepath");
    layout->addStretch(1);
    btn_stop->setEnabled(false);
    btn_pause->setEnabled(false);
    btn_resume->setEnabled(false);
    return bar;
}

QWidget* Tfmmain::BuildListingArea()
{
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    btn_file = Named(new QPushButton(QStringLiteral("Load File")), "btn_file");
    btn_recent = Named(new QToolButton, "btn_recent");
    btn_recent->setText(QStringLiteral("Recent files"));
    btn_recent->setPopupMode(QToolButton::InstantPopup);
    btn_resumejob = Named(new QPushButton(QStringLiteral("Resume job")), "btn_resumejob");
    btn_resumejob->setToolTip(QStringLiteral("Goes on with the last job that did not finish (a power cut, a crash, a "
                                             "STOP), from the line the device last confirmed"));
    connect(btn_resumejob, &QPushButton::clicked, this, [this] { btn_resumejobClick(); });
    auto* files = new QHBoxLayout;
    files->addWidget(btn_file);
    files->addWidget(btn_recent);
    files->addWidget(btn_resumejob);
    files->addStretch(1);
    layout->addLayout(files);

    auto* counters = new QGridLayout;
    lb_cnum = BoldLabel(QStringLiteral("0"), "lb_cnum");
    lb_cbufnum = BoldLabel(QStringLiteral("0"), "lb_cbufnum");
    lb_numdiff = BoldLabel(QStringLiteral("0"), "lb_numdiff");
    counters->addWidget(new QLabel(QStringLiteral("Current line:")), 0, 0);
    counters->addWidget(lb_cnum, 0, 1);
    counters->addWidget(new QLabel(QStringLiteral("Last buffered line:")), 1, 0);
    counters->addWidget(lb_cbufnum, 1, 1);
    counters->addWidget(new QLabel(QStringLiteral("Number of buffered lines:")), 2, 0);
    counters->addWidget(lb_numdiff, 2, 1);
    counters->setColumnStretch(1, 1);
    layout->addLayout(counters);

    const auto listing = [](const char* name, QAbstractItemModel* model) {
        auto* view = Named(new QListView, name);
        view->setUniformItemSizes(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setModel(model);
        new CurrentRowFollower(*view);
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        view->setFont(font);
        return view;
    };
    PageControl2 = Named(new QTabWidget, "PageControl2");
    lb_gcode = listing("lb_gcode", gcodeModel_);
    lb_vx7code = listing("lb_vx7code", vx7Model_);
    BuildGCodeMenu();
    PageControl2->addTab(lb_gcode, QStringLiteral("GCode"));
    PageControl2->addTab(lb_vx7code, QStringLiteral("VX7 Code"));
    PageControl2->addTab(BuildMdiPage(), QStringLiteral("MDI"));
    layout->addWidget(PageControl2, 1);
    lb_jobfacts = Named(new QLabel, "lb_jobfacts");
    lb_jobfacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lb_jobfacts->setWordWrap(true);
    layout->addWidget(lb_jobfacts);
    return area;
}

QWidget* Tfmmain::BuildOffsetsTab()
{
    auto* tab = Named(new QWidget, "OffsetsTab");
    auto* layout = new QVBoxLayout(tab);
    tb_fixtures = Named(new QTableWidget(static_cast<int>(CoordinateSystems::FixtureCount), 3), "tb_fixtures");
    tb_fixtures->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    QStringList names;
    for (std::size_t n = 0; n < CoordinateSystems::FixtureCount; ++n)
        names << QString::fromLatin1(FixtureName(n).data(), static_cast<qsizetype>(FixtureName(n).size()));
    tb_fixtures->setVerticalHeaderLabels(names);
    tb_fixtures->setSelectionBehavior(QAbstractItemView::SelectRows);
    tb_fixtures->setSelectionMode(QAbstractItemView::SingleSelection);
    tb_fixtures->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(tb_fixtures, &QTableWidget::cellChanged, this, [this](int row, int column) {
        GuardConversion([this, row, column] { tb_fixturesEdited(row, column); });
    });
    layout->addWidget(new QLabel(QStringLiteral("Work offsets: machine coordinates of each fixture's zero, in the "
                                                "length unit. An empty row was never set.")));
    layout->addWidget(tb_fixtures, 1);
    btn_clearfixture = Named(new QPushButton(QStringLiteral("Clear")), "btn_clearfixture");
    connect(btn_clearfixture, &QPushButton::clicked, this, [this] { btn_clearfixtureClick(); });
    layout->addWidget(btn_clearfixture, 0, Qt::AlignLeft);
    return tab;
}

// A line to type, and the lines typed before, newest first.
QWidget* Tfmmain::BuildMdiPage()
{
    auto* page = Named(new QWidget, "MdiPage");
    auto* layout = new QVBoxLayout(page);
    ed_mdi = Named(new QLineEdit, "ed_mdi");
    ed_mdi->setPlaceholderText(QStringLiteral("a G-code line; Enter runs it"));
    layout->addWidget(ed_mdi);
    lb_mdihistory = Named(new QListWidget, "lb_mdihistory");
    connect(lb_mdihistory, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ed_mdi->setText(item->text()); ed_mdi->setFocus(); });
    layout->addWidget(lb_mdihistory, 1);
    return page;
}

void Tfmmain::BuildGCodeMenu()
{
    lb_gcode->setContextMenuPolicy(Qt::CustomContextMenu);
    MenuGCode = Named(new QMenu(this), "MenuGCode");
    QAction* runFrom = MenuGCode->addAction(QStringLiteral("Run from this line"));
    connect(runFrom, &QAction::triggered, this, [this] { RunFromLineClick(SelectedGCodeLine()); });
    connect(lb_gcode, &QListView::customContextMenuRequested, this, [this, runFrom](const QPoint& at) {
        const QModelIndex row = lb_gcode->indexAt(at);
        if (!row.isValid())
            return;
        // While a job runs the highlight follows the device.
        runFrom->setEnabled(btn_run->isEnabled());
        if (runFrom->isEnabled())
            lb_gcode->setCurrentIndex(row);
        MenuGCode->popup(lb_gcode->viewport()->mapToGlobal(at));
    });
}

QWidget* Tfmmain::BuildPositionArea()
{
    auto* box = Named(new QGroupBox, "PositionArea");
    auto* grid = new QGridLayout(box);
    grid->addWidget(BoldLabel(QStringLiteral("Machine"), "lb_machine"), 0, 1, Qt::AlignHCenter);
    auto* fixtureHeading = new QHBoxLayout;
    fixtureHeading->addWidget(BoldLabel(QStringLiteral("Fixture"), "lb_fixture"));
    cb_fixture = Named(new QComboBox, "cb_fixture");
    for (std::size_t n = 0; n < CoordinateSystems::FixtureCount; ++n)
        cb_fixture->addItem(QString::fromLatin1(FixtureName(n).data(), static_cast<qsizetype>(FixtureName(n).size())));
    connect(cb_fixture, &QComboBox::currentIndexChanged, this, [this](int index) { cb_fixtureChange(index); });
    fixtureHeading->addWidget(cb_fixture);
    grid->addLayout(fixtureHeading, 0, 2, Qt::AlignHCenter);
    const QString position = QStringLiteral("0000,0000");
    lb_cax = ValueLabel(position, "lb_cax");
    lb_cay = ValueLabel(position, "lb_cay");
    lb_caz = ValueLabel(position, "lb_caz");
    lb_fax = ValueLabel(position, "lb_fax");
    lb_fay = ValueLabel(position, "lb_fay");
    lb_faz = ValueLabel(position, "lb_faz");
    lb_cav = ValueLabel(QStringLiteral("0,00"), "lb_cav");
    const struct {
        const char* axis;
        QLabel* machine;
        QLabel* fixture;
        const char* unit;
    } rows[] = {{"X", lb_cax, lb_fax, "[mm]"},
                {"Y", lb_cay, lb_fay, "[mm]"},
                {"Z", lb_caz, lb_faz, "[mm]"},
                {"V", lb_cav, nullptr, "[mm/min]"}};
    int row = 1;
    for (const auto& entry : rows) {
        grid->addWidget(BoldLabel(QString::fromLatin1(entry.axis), ""), row, 0);
        grid->addWidget(entry.machine, row, 1);
        if (entry.fixture != nullptr)
            grid->addWidget(entry.fixture, row, 2);
        grid->addWidget(new QLabel(QString::fromLatin1(entry.unit)), row, 3);
        ++row;
    }

    lb_homing = Named(new QLabel(QStringLiteral("Right click to set Home")), "lb_homing");
    lb_homing->setCursor(Qt::PointingHandCursor);
    lb_homing->setContextMenuPolicy(Qt::CustomContextMenu);
    MenuHoming = Named(new QMenu(this), "MenuHoming");
    int tag = 0;
    for (const char* group : {"Machine", "Fixture"}) {
        QMenu* sub = MenuHoming->addMenu(QString::fromLatin1(group));
        for (const char* item : {"Home X", "Home Y", "Home Z", "Home XY", "Home XYZ"}) {
            QAction* action = sub->addAction(QString::fromLatin1(item));
            action->setData(tag++);
            connect(action, &QAction::triggered, this, [this, action] { HomeX1Click(action->data().toInt()); });
        }
    }
    connect(lb_homing, &QLabel::customContextMenuRequested, this,
            [this](const QPoint& at) { MenuHoming->popup(lb_homing->mapToGlobal(at)); });
    lb_g92 = Named(new QLabel, "lb_g92");
    lb_g92->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lb_g92->hide();
    grid->addWidget(lb_g92, row++, 1, 1, 3);
    grid->addWidget(lb_homing, row, 1, 1, 3);
    grid->setColumnStretch(4, 1);
    return box;
}

QWidget* Tfmmain::BuildJogPad()
{
    // The pad keeps its fixed arrangement of buttons; it does not stretch.
    auto* pad = Named(new QFrame, "JogPad");
    pad->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    pad->setFixedSize(217, 126);
    const struct {
        QToolButton** member;
        const char* name;
        int tag;
        QStyle::StandardPixmap icon;
        int left, top;
    } buttons[] = {{&btn_xplus, "btn_xplus", 0, QStyle::SP_ArrowRight, 104, 32},
                   {&btn_yplus, "btn_yplus", 1, QStyle::SP_ArrowUp, 56, 8},
                   {&btn_zplus, "btn_zplus", 2, QStyle::SP_ArrowUp, 160, 8},
                   {&btn_xminus, "btn_xminus", 3, QStyle::SP_ArrowLeft, 8, 32},
                   {&btn_yminus, "btn_yminus", 4, QStyle::SP_ArrowDown, 56, 56},
                   {&btn_zminus, "btn_zminus", 5, QStyle::SP_ArrowDown, 160, 56}};
    for (const auto& entry : buttons) {
        auto* button = Named(new QToolButton(pad), entry.name);
        const QString name = QString::fromLatin1(entry.name);
        button->setText(name.mid(4, 1).toUpper());
        button->setIcon(style()->standardIcon(entry.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setProperty("Tag", entry.tag);
        button->setGeometry(entry.left, entry.top, 49, 25);
        *entry.member = button;
    }
    cb_step = Named(new QComboBox(pad), "cb_step");
    cb_step->setEditable(true);
    cb_step->setInsertPolicy(QComboBox::NoInsert);
    cb_step->setGeometry(8, 96, 113, 24);
    InstallStepKeyFilter();
    return pad;
}

QWidget* Tfmmain::BuildNotice()
{
    auto* notice = Named(new QLabel(QStringLiteral("This example supports only few GCode commands.\n"
                                                   "It shows how to control the VX7 from GCode file.\n"
                                                   "\n"
                                                   "***This demo should not be used with real CNC machines***")),
                         "lb_notice");
    QFont font = notice->font();
    font.setBold(true);
    notice->setFont(font);
    notice->setStyleSheet(QStringLiteral("color: red;"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return notice;
}

QWidget* Tfmmain::BuildStatusRow()
{
    auto* box = Named(new QGroupBox, "StatusArea");
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(4);
    // On screen both rows run LX LY LZ LU RX RY RZ RU; bits count RX first.
    static const char* const switchNames[8] = {"cb_rx", "cb_ry", "cb_rz", "cb_ru",
                                               "cb_lx", "cb_ly", "cb_lz", "cb_lu"};
    static const char* const flagNames[8] = {"cb_frx", "cb_fry", "cb_frz", "cb_fru",
                                             "cb_flx", "cb_fly", "cb_flz", "cb_flu"};
    static const char* const captions[8] = {"RX", "RY", "RZ", "RU", "LX", "LY", "LZ", "LU"};
    static const int screenOrder[8] = {4, 5, 6, 7, 0, 1, 2, 3};
    grid->addWidget(new QLabel(QStringLiteral("Switch")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("FlagBits")), 1, 0);
    for (int column = 0; column < 8; ++column) {
        const int bit = screenOrder[column];
        SwitchBoxes[bit] = BitBox(QString::fromLatin1(captions[bit]), switchNames[bit]);
        FlagBoxes[bit] = BitBox(QString::fromLatin1(captions[bit]), flagNames[bit]);
        grid->addWidget(SwitchBoxes[bit], 0, column + 1);
        grid->addWidget(FlagBoxes[bit], 1, column + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("State")), 2, 0);
    lb_runstate = BoldLabel(QString(), "lb_runstate");
    lb_runstate->setMinimumWidth(150);
    grid->addWidget(lb_runstate, 2, 1, 1, 4);
    cb_fifoenabled = BitBox(QStringLiteral("FIFO ENABLED"), "cb_fifoenabled");
    cb_error = BitBox(QStringLiteral("ERROR"), "cb_error");
    cb_delay = BitBox(QStringLiteral("DELAY"), "cb_delay");
    auto* bits = new QHBoxLayout;
    bits->addWidget(cb_fifoenabled);
    bits->addWidget(cb_error);
    bits->addWidget(cb_delay);
    bits->addStretch(1);
    grid->addLayout(bits, 3, 1, 1, 8);
    grid->setColumnStretch(9, 1);
    return box;
}

QWidget* Tfmmain::BuildSettingsTab()
{
    auto* tab = Named(new QWidget, "TabSettings");
    auto* outer = new QVBoxLayout(tab);
    auto* box = Named(new QGroupBox(QStringLiteral("Machine settings")), "SettingsGroup");
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(10);

    cb_unit = Named(new QComboBox, "cb_unit");
    cb_unit->addItems({QStringLiteral("Inch"), QStringLiteral("mm")});
    ed_unitperstep = Edit(QStringLiteral("0,001"), "ed_unitperstep", 130);
    cb_vunit = Named(new QComboBox, "cb_vunit");
    cb_vunit->addItems({QStringLiteral("V = [steps/s]  ;  A = [steps/s^2]"),
                        QStringLiteral("V = [units/min]  ;  A = [units/min^2]")});
    ed_vminpervmax = Edit(QStringLiteral("50"), "ed_vminpervmax");
    ed_acceltime = Edit(QStringLiteral("500"), "ed_acceltime");

    int row = 0;
    const auto line = [&](const char* caption, QWidget* field, const char* after = nullptr) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        grid->addWidget(field, row, 1, 1, after != nullptr ? 1 : 3, Qt::AlignLeft);
        if (after != nullptr)
            grid->addWidget(new QLabel(QString::fromLatin1(after)), row, 2, 1, 2);
        ++row;
    };
    line("Unit", cb_unit);
    line("Units/Step", ed_unitperstep);
    line("Units", cb_vunit);
    line("Vmin % of Vmax", ed_vminpervmax, "% (ignored if 0)");
    line("accel/decel time", ed_acceltime, "ms (ignored if 0)");

    ++row;
    const int head = row;
    grid->addWidget(BoldLabel(QStringLiteral("UpperLimits"), ""), head, 1);
    grid->addWidget(BoldLabel(QStringLiteral("LowerLimits"), ""), head, 2);
    grid->addWidget(BoldLabel(QStringLiteral("Defaults"), ""), head, 3);
    ed_vmax_ul = Edit(QStringLiteral("1000"), "ed_vmax_ul", 110);
    ed_vmin_ul = Edit(QStringLiteral("750"), "ed_vmin_ul", 110);
    ed_vmax_ll = Edit(QStringLiteral("100"), "ed_vmax_ll", 110);
    ed_vmin_ll = Edit(QStringLiteral("1"), "ed_vmin_ll", 110);
    ed_vmax = Edit(QStringLiteral("1000"), "ed_vmax", 110);
    ed_vmin = Edit(QStringLiteral("500"), "ed_vmin", 110);
    ed_accel = Edit(QStringLiteral("1000"), "ed_accel", 110);
    ed_decel = Edit(QStringLiteral("1000"), "ed_decel", 110);
    const struct {
        const char* caption;
        QLineEdit* upper;
        QLineEdit* lower;
        QLineEdit* defaults;
    } speeds[] = {{"Vmax", ed_vmax_ul, ed_vmax_ll, ed_vmax},
                  {"Vmin", ed_vmin_ul, ed_vmin_ll, ed_vmin},
                  {"Accel", nullptr, nullptr, ed_accel},
                  {"Decel", nullptr, nullptr, ed_decel}};
    row = head + 1;
    for (const auto& entry : speeds) {
        grid->addWidget(new QLabel(QString::fromLatin1(entry.caption)), row, 0);
        if (entry.upper != nullptr)
            grid->addWidget(entry.upper, row, 1, Qt::AlignLeft);
        if (entry.lower != nullptr)
            grid->addWidget(entry.lower, row, 2, Qt::AlignLeft);
        grid->addWidget(entry.defaults, row, 3, Qt::AlignLeft);
        ++row;
    }
    ++row;
    ed_rapidrate = Edit(QStringLiteral("0"), "ed_rapidrate", 110);
    ed_arctolerance = Edit(QStringLiteral("0,002"), "ed_arctolerance", 110);
    line("Rapid rate", ed_rapidrate, "units/min (G0 at the feed if 0)");
    line("Arc tolerance", ed_arctolerance, "mm (helices as straight moves)");
    btn_submit1 = Named(new QPushButton(QStringLiteral("Submit")), "btn_submit1");
    btn_submit1->setMinimumWidth(90);
    grid->addWidget(btn_submit1, row + 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(4, 1);

    outer->addWidget(box);
    outer->addStretch(1);
    return tab;
}

void Tfmmain::BuildStatusBar()
{
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    static const char* const texts[6] = {"", "Progress", "0,00%", "Time", "00:00:00.000", ""};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(QString::fromLatin1(texts[i]));
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        const bool raised = i == 1 || i == 3;
        panel->setFrameStyle(QFrame::Panel | (raised ? QFrame::Raised : QFrame::Sunken));
        panel->setContentsMargins(4, 0, 4, 0);
        if (i == 0)
            panel->setFixedWidth(250);
        else if (i == 2 || i == 4 || i == 5)
            panel->setMinimumWidth(100);
        statusPanels_[i] = panel;
        StatusBar1->addWidget(panel, i == 0 ? 0 : 0);
    }
    setStatusBar(StatusBar1);
}
