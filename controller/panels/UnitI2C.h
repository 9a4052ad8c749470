// The I2C bus panel: write bytes to a slave, read bytes into the memo, set
// the bus clock. TI2cPanel is the content (a raised panel); TfmI2C hosts it
// as the controller's tool dialog, the test program on its "I2C-Bus" page.
#pragma once

#include "DevicePanel.h"
#include "ToolDialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TUpDown;

class TI2cPanel : public TDevicePanel {
    Q_OBJECT
public:
    TI2cPanel(QWidget* parent, const TPortHandle& port, LogSink statusText);

    void AppendMemoLine(const QString& text);

public Q_SLOTS:
    void btn_writei2cClick();
    void btn_readi2cClick();
    void btn_setsclClick();
    void btn_memclearClick();

private:
    void FormCreate();

public:
    QLineEdit* ed_data;
    QPushButton* btn_writei2c;
    QLineEdit* ed_slv;
    QLineEdit* ed_cnt;
    TUpDown* UpDown2;
    QPushButton* btn_readi2c;
    QComboBox* cb_clk;
    QPushButton* btn_setscl;
    QPlainTextEdit* Memo1;
    QPushButton* btn_memclear;
};

// The controller's tool dialog "I2C Bus": stays on top, centred on the main
// window, with its own one-panel status bar. Shown modally.
class TfmI2C : public TToolDialog {
    Q_OBJECT
public:
    TfmI2C(QWidget* parent, const TPortHandle& port);

    TI2cPanel* Panel() const { return panel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TI2cPanel* panel_;
};
