// A simulated device on a pseudo-terminal, opened as the window opens the
// port, with a routine's link over it; and the setup of a millimetre
// machine at 0.001 mm per step.
#pragma once

#include "MachineSettings.h"
#include "PortMachineLink.h"
#include "Vx7Simulator.h"

#include <atomic>
#include <memory>

class SimulatedMachine {
public:
    explicit SimulatedMachine(SimOptions options);
    ~SimulatedMachine();

    MachineLink& Link() { return *link_; }
    TPortHandle Port() const { return port_; }
    // Physical position of an axis, in steps.
    std::int64_t Physical(int axis) const;
    DeviceActs Status();
    // The next routine's link asks to stop after this many status reads.
    void StopAfterReads(int reads);

    static constexpr double UnitsPerStep = 0.001;
    static DeviceSpeeds Speeds() { return {20000, 500, 200000, 200000}; }

private:
    Vx7Simulator simulator_;
    TPortHandle port_ = INVALID_PORT_HANDLE;
    std::unique_ptr<MachineLink> link_;
    std::atomic<int> readsBeforeStop_{-1};
};
