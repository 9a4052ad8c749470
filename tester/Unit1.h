// The device test program's one window: connection bar, the "Stepper" page
// with the device command panel, the "I2C-Bus" page with the I2C panel, and
// one status bar that every log line goes to.
#pragma once

#include "SettingsFile.h"
#include "UnitComport.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCmdsPanel;
class TI2cPanel;
class TOnePanelStatusBar;
class TPortPicker;
class TUpDown;

// The open serial port; -1 while none is open. Owned by this unit.
extern TPortHandle PortHandle;

class Tfmmain : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath: where the port list keeps a COM number it gives a port.
    explicit Tfmmain(std::string settingsPath = SettingsPathBesideProgram(), QWidget* parent = nullptr);

    void StatusText(const QString& text);
    TCmdsPanel* CommandPanel() const { return stepper_; }
    TI2cPanel* I2cPanel() const { return i2c_; }

public Q_SLOTS:
    void BtnComportClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildConnectionBar();
    void FormCreate();
    // Baud rate and timeouts after a successful open; a failure closes the port again.
    void ConfigurePort(std::uint32_t baud);

public:
    QPushButton* BtnComport;
    QLineEdit* ed_comnr;
    TUpDown* UpDown1;
    TPortPicker* btn_ports;
    QComboBox* cb_baud;
    QLabel* lbbaud;
    QTabWidget* PageControl1;
    TOnePanelStatusBar* StatusBar1;

private:
    TCmdsPanel* stepper_;
    TI2cPanel* i2c_;
    std::string settingsPath_;
};
