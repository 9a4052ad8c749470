// I2C bus panel: handlers convert the slave and count, run one transfer and
// log the result; read data goes into the memo.
#include "UnitI2C.h"

#include "PanelControls.h"
#include "StrictConvert.h"
#include "UnitVX7.h"
#include "UpDown.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int MaxReadCount = 32;

// The bus clock of each entry of cb_clk; anything else is 100 kHz.
std::uint32_t ClockOfEntry(int index)
{
    switch (index) {
    case 0: return 25;
    case 1: return 50;
    default: return 100;
    }
}

// Only the low byte goes to the device; a count beyond a byte must not wrap
// into a valid one (258 would read 2 bytes), so it is passed as 0 and refused
// like every other count outside 1..32.
std::uint8_t CountByte(std::int32_t count)
{
    return (count < 0 || count > 0xFF) ? 0 : static_cast<std::uint8_t>(count);
}

} // namespace

TI2cPanel::TI2cPanel(QWidget* parent, const TPortHandle& port, LogSink statusText)
    : TDevicePanel(parent, port, std::move(statusText))
{
    setObjectName(QStringLiteral("I2cPanel"));
    UsePanelFont(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    outer->addWidget(frame);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    ed_data = MakeEdit(frame, "ed_data", QString(), 0);
    ed_data->setPlaceholderText(QStringLiteral("hex data, e.g. 0102"));
    btn_writei2c = MakeButton(frame, "btn_writei2c", QStringLiteral("Write"), 70);
    grid->addWidget(ed_data, 0, 0, 1, 4);
    grid->addWidget(btn_writei2c, 0, 4);

    grid->addWidget(MakeLabel(frame, QStringLiteral("Slave ")), 1, 0);
    ed_slv = MakeEdit(frame, "ed_slv", QStringLiteral("42"), 50);
    grid->addWidget(ed_slv, 1, 1);
    // Without its own caption the count would read as a second slave field.
    grid->addWidget(MakeLabel(frame, QStringLiteral("Count")), 1, 2);
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(0);
    ed_cnt = MakeEdit(frame, "ed_cnt", QStringLiteral("1"), 40);
    UpDown2 = new TUpDown(ed_cnt, 1, MaxReadCount, frame);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    countRow->addWidget(ed_cnt);
    countRow->addWidget(UpDown2);
    countRow->addStretch(1);
    grid->addLayout(countRow, 1, 3);
    btn_readi2c = MakeButton(frame, "btn_readi2c", QStringLiteral("Read"), 70);
    grid->addWidget(btn_readi2c, 1, 4);

    cb_clk = new QComboBox(frame);
    cb_clk->setObjectName(QStringLiteral("cb_clk"));
    cb_clk->addItems({"25 kHz", "50 kHz", "100 kHz"});
    grid->addWidget(cb_clk, 2, 0, 1, 2);
    btn_setscl = MakeButton(frame, "btn_setscl", QStringLiteral("Set SCL"), 70);
    grid->addWidget(btn_setscl, 2, 4);

    btn_memclear = MakeButton(frame, "btn_memclear", QStringLiteral("Clear"), 70);
    grid->addWidget(btn_memclear, 3, 4);
    Memo1 = new QPlainTextEdit(frame);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(Memo1, 4, 0, 1, 5);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);

    OnClick(btn_writei2c, &TI2cPanel::btn_writei2cClick);
    OnClick(btn_readi2c, &TI2cPanel::btn_readi2cClick);
    OnClick(btn_setscl, &TI2cPanel::btn_setsclClick);
    OnClick(btn_memclear, &TI2cPanel::btn_memclearClick);
    FormCreate();
}

void TI2cPanel::FormCreate()
{
    cb_clk->setCurrentIndex(2);
}

void TI2cPanel::AppendMemoLine(const QString& text)
{
    Memo1->appendPlainText(text);
}

void TI2cPanel::btn_writei2cClick()
{
    const std::uint32_t slave = HexStrToInt(ed_slv->text());
    const ResultCode result = I2cWrite(Port(), static_cast<std::uint8_t>(slave & 0xFF), ed_data->text().toLatin1().toStdString());
    LogResult("write i2c:..", result);
}

void TI2cPanel::btn_readi2cClick()
{
    const std::uint32_t slave = HexStrToInt(ed_slv->text());
    const std::int32_t count = StrToInt(ed_cnt->text());
    std::string data;
    const ResultCode result = I2cRead(Port(), static_cast<std::uint8_t>(slave & 0xFF), CountByte(count), data);
    if (result == RESULT_SUCCESS)
        AppendMemoLine(QString::fromLatin1(data));
    LogResult("read i2c:..", result);
}

void TI2cPanel::btn_setsclClick()
{
    LogResult("set scl:..", I2cSetClock(Port(), ClockOfEntry(cb_clk->currentIndex())));
}

void TI2cPanel::btn_memclearClick()
{
    Memo1->clear();
}

// ---- the controller's dialog ----

TfmI2C::TfmI2C(QWidget* parent, const TPortHandle& port)
    : TToolDialog(parent, "fmI2C", QStringLiteral("I2C Bus"), Qt::WindowStaysOnTopHint),
      panel_(new TI2cPanel(this, port, [this](const QString& text) { StatusText(text); }))
{
    HostPanel(panel_, QSize(386, 347));
}

void TfmI2C::showEvent(QShowEvent* event)
{
    // Centred on the main window each time it is shown.
    if (QWidget* owner = parentWidget()) {
        const QRect ownerFrame = owner->window()->frameGeometry();
        move(ownerFrame.center() - QPoint(width() / 2, height() / 2));
    }
    TToolDialog::showEvent(event);
}
