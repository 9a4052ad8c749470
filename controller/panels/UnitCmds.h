// The device command panel: every device command but the I2C ones as a
// button, with its arguments, read displays and one log line per action.
// TCmdsPanel is the content; TfmVX7 hosts it as the controller's tool
// dialog, the test program hosts it on its "Stepper" page.
#pragma once

#include "DevicePanel.h"
#include "DeviceStatus.h"
#include "ToolDialog.h"
#include "UnitVX7.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TCmdsPanel : public TDevicePanel {
    Q_OBJECT
public:
    // The test program names the radius-accuracy controls and log lines
    // differently and gives cb_cw a hint.
    enum class THost { Controller, TestProgram };

    TCmdsPanel(QWidget* parent, const TPortHandle& port, LogSink statusText, THost host = THost::Controller);

public Q_SLOTS:
    void btn_hstopClick();
    void btn_sstopClick();
    void btn_fiforstClick();
    void btn_continueClick();
    void btn_reset_intflagClick();
    void btn_relClick();
    void btn_absClick();
    void btn_actClick();
    void btn_kreisClick();
    void btn_delayClick();
    void btn_svmaxClick();
    void btn_svminClick();
    void btn_saccelClick();
    void btn_sdecelClick();
    void btn_gvmaxClick();
    void btn_gvminClick();
    void btn_gaccelClick();
    void btn_gdecelClick();
    void btn_GetVactClick();
    void btn_getpositionClick();
    void btn_getTargPosClick();
    void btn_getactsClick();
    void btn_statusClick();
    void btn_cmdnumClick();
    void btn_set_raccuracyClick();
    void btn_get_raccuracyClick();
    void btn_getraccuracyClick();
    void btn_versionClick();

private:
    QWidget* BuildMotionGroup();
    QWidget* BuildLinearGroup();
    QWidget* BuildCircularGroup();
    QWidget* BuildSpeedGroup();
    QWidget* BuildCommandsGroup();
    QWidget* BuildPositionGroup();
    QWidget* BuildVersionGroup();
    void ConnectHandlers();
    void FormCreate();

    QString BuildAxisFields() const;
    void ShowPosition(const std::array<QLabel*, 4>& labels, const AxisQuad& position);
    void ShowStatusWord(std::uint32_t statusWord);
    void ShowStatusFields(const DeviceStatus& status);
    using SpeedSetter = ResultCode (*)(TPortHandle, std::uint32_t, bool);
    using NumberReader = ResultCode (*)(TPortHandle, std::uint32_t&);
    void ShowReadValue(QLineEdit* edit, QLabel* label, std::uint32_t value);
    void SendSpeed(SpeedSetter setter, const QLineEdit* edit, const char* logLabel);
    void ReadSpeed(NumberReader reader, QLineEdit* edit, QLabel* label, const char* logLabel);
    void GetRadiusAccuracy();

    THost host_;
    int buttonWidth_ = 0;

public:
    // Linear
    QLineEdit *ed_num, *ed_x, *ed_y, *ed_z, *ed_u;
    QPushButton *btn_rel, *btn_abs, *btn_act;
    // Circular
    QLineEdit *ed_axis1, *ed_axis2, *ed_i, *ed_j, *ed_cmdnum;
    QComboBox* cb_plane;
    QCheckBox *cb_cw, *cb_inc_ij, *cb_inc_ep;
    QPushButton* btn_kreis;
    // Delay
    QPushButton* btn_delay;
    QLineEdit* ed_sleep;
    // Speed
    QCheckBox* cb_fifo;
    QPushButton *btn_svmax, *btn_gvmax, *btn_svmin, *btn_gvmin;
    QPushButton *btn_saccel, *btn_gaccel, *btn_sdecel, *btn_gdecel;
    QLineEdit *ed_vmax, *ed_vmin, *ed_accel, *ed_decel;
    QLabel *lb_vmax, *lb_vmin, *lb_accel, *lb_decel;
    // Commands
    QPushButton *btn_hstop, *btn_sstop, *btn_fiforst, *btn_continue, *btn_reset_intflag;
    QPushButton *btn_set_raccuracy, *btn_get_raccuracy; // the test program names the latter btn_getraccuracy
    QLineEdit* ed_raccuracy;
    QLabel* lb_raccuracy;
    // Position a. Status
    QPushButton *btn_getTargPos, *btn_getacts, *btn_getposition, *btn_GetVact, *btn_cmdnum, *btn_status;
    QLabel *lb_tx, *lb_ty, *lb_tz, *lb_tu, *lb_ax, *lb_ay, *lb_az, *lb_au;
    QLabel *lbvact, *lb_cmdnum, *lb_runstate;
    QCheckBox *cb_lx, *cb_ly, *cb_lz, *cb_lu, *cb_rx, *cb_ry, *cb_rz, *cb_ru;
    QCheckBox *cb_flx, *cb_fly, *cb_flz, *cb_flu, *cb_frx, *cb_fry, *cb_frz, *cb_fru;
    QCheckBox *cb_fifoenabled, *cb_error, *cb_delay;
    // Version
    QPushButton* btn_version;
    QLabel* lb_version;
};

// The controller's tool dialog "VX7 Cmds" around the panel, with its own
// one-panel status bar. Shown modally by the main window.
class TfmVX7 : public TToolDialog {
    Q_OBJECT
public:
    TfmVX7(QWidget* parent, const TPortHandle& port);

    TCmdsPanel* Panel() const { return panel_; }

private:
    TCmdsPanel* panel_;
};
