// Runs a machine routine (homing, the touch plate) on a thread of its own,
// so that the window stays live while it watches the switches; its
// progress and its end come back on the GUI thread. Stopped and joined
// before the port closes.
#pragma once

#include "UnitComport.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class MachineLink;

class MachineRoutineRunner : public QObject {
public:
    explicit MachineRoutineRunner(QObject* parent) : QObject(parent) {}
    ~MachineRoutineRunner() override { Finish(); }

    // routine runs on the worker with a link over the port; progress and
    // done are called on the GUI thread. False when one runs already.
    bool Start(TPortHandle port, std::function<void(MachineLink&)> routine,
               std::function<void(const std::string&)> progress, std::function<void()> done);
    bool Running() const { return running_; }
    // The routine soft-stops the machine and ends.
    void RequestStop() { stop_ = true; }
    // Before the port closes: the routine's exchanges fail from now on
    // without touching the port, and the worker is joined. done is not
    // called.
    void Finish();

private:
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> abandoned_{false};
    bool running_ = false;
};
