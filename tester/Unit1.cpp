// The device test program's window: the connection bar toggles the port,
// both panels act on it directly; no device start-up, no engine.
#include "Unit1.h"

#include "OnePanelStatusBar.h"
#include "PanelControls.h"
#include "PortPicker.h"
#include "StrictConvert.h"
#include "UnitCmds.h"
#include "UnitI2C.h"
#include "UpDown.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

TPortHandle PortHandle = INVALID_PORT_HANDLE;

namespace {

constexpr int DefaultComNumber = 1;
constexpr std::int32_t DefaultBaud = 115200;
constexpr std::uint32_t ConnectedTimeoutMs = 3000;
constexpr int DefaultBaudEntry = 12; // "115200"

QString ResultText(ResultCode result)
{
    return QString::fromLocal8Bit(ResultCodeText(result));
}

} // namespace

Tfmmain::Tfmmain(std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), settingsPath_(std::move(settingsPath))
{
    setObjectName(QStringLiteral("fmmain"));
    setWindowTitle(QStringLiteral("Quorvex4 1V01 //VX7// - Example"));

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildConnectionBar());

    const auto log = [this](const QString& text) { StatusText(text); };
    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    stepper_ = new TCmdsPanel(nullptr, PortHandle, log, TCmdsPanel::THost::TestProgram);
    i2c_ = new TI2cPanel(nullptr, PortHandle, log);
    PageControl1->addTab(stepper_, QStringLiteral("Stepper"));
    PageControl1->addTab(i2c_, QStringLiteral("I2C-Bus"));
    column->addWidget(PageControl1, 1);
    setCentralWidget(client);

    StatusBar1 = new TOnePanelStatusBar(this);
    setStatusBar(StatusBar1);

    // Grown only where the pages' controls would not fit at the font in use.
    resize(QSize(679, 510).expandedTo(minimumSizeHint()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

QWidget* Tfmmain::BuildConnectionBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(41);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);

    BtnComport = MakeButton(bar, "BtnComport", QStringLiteral("COM?"), 75);
    ed_comnr = MakeEdit(bar, "ed_comnr", QString::number(DefaultComNumber), 40);
    UpDown1 = new TUpDown(ed_comnr, 1, 255, bar);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    btn_ports = new TPortPicker(ed_comnr, settingsPath_, [this](const QString& text) { StatusText(text); }, bar);
    cb_baud = new QComboBox(bar);
    cb_baud->setObjectName(QStringLiteral("cb_baud"));
    const QStringList bauds = {"300",   "600",   "1200",  "1800",  "2400",   "4800",   "7200",   "9600",
                               "14400", "19200", "38400", "57600", "115200", "230400", "460800", "921600"};
    cb_baud->addItems(bauds);
    // Shows the rate of the open port, or what the last attempt left.
    lbbaud = MakeValueLabel(bar, "lbbaud", QStringLiteral("?????"), bauds + QStringList{"?????", "-----"});

    row->addWidget(BtnComport);
    auto* comNumber = new QHBoxLayout;
    comNumber->setSpacing(0);
    comNumber->addWidget(ed_comnr);
    comNumber->addWidget(UpDown1);
    row->addLayout(comNumber);
    row->addWidget(btn_ports);
    row->addWidget(cb_baud);
    row->addWidget(lbbaud);
    row->addStretch(1);
    connect(BtnComport, &QPushButton::clicked, this, &Tfmmain::BtnComportClick);
    return bar;
}

void Tfmmain::FormCreate()
{
    PortHandle = INVALID_PORT_HANDLE;
    // cb_plane and cb_clk are set by their panels when they are created.
    cb_baud->setCurrentIndex(DefaultBaudEntry);
    PageControl1->setCurrentIndex(0);
}

void Tfmmain::StatusText(const QString& text)
{
    StatusBar1->SetPanelText(text);
}

void Tfmmain::BtnComportClick()
{
    const std::int32_t number = StrToIntDef(ed_comnr->text(), DefaultComNumber);
    const std::int32_t baud = StrToIntDef(cb_baud->currentText(), DefaultBaud);

    if (ComPortIsOpen(PortHandle))
        StatusText(QStringLiteral("Close ComPort:..") + ResultText(CloseComPort(PortHandle)));
    else
        StatusText(QStringLiteral("Open ComPort:..") + ResultText(OpenComPort(PortHandle, number)));

    if (ComPortIsOpen(PortHandle)) {
        BtnComport->setText(QStringLiteral("COM") + QString::number(number));
        ConfigurePort(static_cast<std::uint32_t>(baud));
        return;
    }
    BtnComport->setText(QStringLiteral("COM?"));
}

void Tfmmain::ConfigurePort(std::uint32_t baud)
{
    ResultCode result = SetComBaud(PortHandle, baud);
    if (result != RESULT_SUCCESS) {
        lbbaud->setText(QStringLiteral("-----"));
        StatusText(QStringLiteral("Set Baud:..") + ResultText(result));
        BtnComport->setText(QStringLiteral("COM?"));
        CloseComPort(PortHandle);
        return;
    }
    lbbaud->setText(QString::number(baud));
    result = SetComTimeouts(PortHandle, ConnectedTimeoutMs, ConnectedTimeoutMs);
    if (result != RESULT_SUCCESS) {
        StatusText(QStringLiteral("Set TimeOuts:..") + ResultText(result));
        BtnComport->setText(QStringLiteral("COM?"));
        CloseComPort(PortHandle);
    }
}

void Tfmmain::closeEvent(QCloseEvent* event)
{
    CloseComPort(PortHandle);
    QMainWindow::closeEvent(event);
}
