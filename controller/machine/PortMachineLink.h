// The machine routines' link over an open port, each command one exchange
// under the device lock, so that the engine's polling may go on between.
#pragma once

#include "MachineLink.h"
#include "UnitComport.h"

#include <functional>

class PortMachineLink : public MachineLink {
public:
    // stop: whether the user asked to stop; progress may be empty.
    PortMachineLink(TPortHandle port, std::function<bool()> stop, std::function<void(const std::string&)> progress);

    ResultCode SendLine(std::string_view line) override;
    ResultCode SoftStop() override;
    ResultCode ResetFifo() override;
    ResultCode ResetSwitchFlags() override;
    ResultCode SetPosition(std::string_view fields) override;
    ResultCode ReadStatus(DeviceActs& acts) override;
    bool StopRequested() override { return stop_(); }
    void Progress(const std::string& text) override;

private:
    TPortHandle port_;
    std::function<bool()> stop_;
    std::function<void(const std::string&)> progress_;
};
