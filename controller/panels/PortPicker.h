// The list of serial ports beside the COM number of a connection bar:
// scanned each time it opens; picking a port puts the number that reaches
// it into the COM number field, mapping a new one where it has none.
// Connecting stays the connection button's job.
#pragma once

#include "PortScan.h"

#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;

class TPortPicker : public QToolButton {
    Q_OBJECT
public:
    using TLog = std::function<void(const QString&)>;

    // settingsPath: the file whose Ports section a new number is kept in.
    TPortPicker(QLineEdit* comNumber, std::string settingsPath, TLog log, QWidget* parent = nullptr);

    // Where to look; tests point this at a folder of their own.
    void SetScanRoots(PortScanRoots roots) { roots_ = std::move(roots); }
    // Scans again and fills the list.
    void Refresh();

private:
    void Pick(std::size_t index);

    QLineEdit* comNumber_;
    std::string settingsPath_;
    TLog log_;
    PortScanRoots roots_;
    std::vector<FoundPort> found_;
};
