// The port opened with short time-outs; reads counted for the stop.
#include "SimulatedMachine.h"

#include "UnitVX7.h"

#include <gtest/gtest.h>

namespace {

// The port's link, with a stop asked for after a number of status reads.
class CountingLink : public PortMachineLink {
public:
    CountingLink(TPortHandle port, std::atomic<int>& readsBeforeStop)
        : PortMachineLink(port, [&readsBeforeStop] { return readsBeforeStop.load() == 0; }, {}),
          readsBeforeStop_(readsBeforeStop)
    {
    }

    ResultCode ReadStatus(DeviceActs& acts) override
    {
        if (readsBeforeStop_ > 0)
            --readsBeforeStop_;
        return PortMachineLink::ReadStatus(acts);
    }

private:
    std::atomic<int>& readsBeforeStop_;
};

} // namespace

SimulatedMachine::SimulatedMachine(SimOptions options)
{
    const std::string path = simulator_.Start(options);
    EXPECT_EQ(OpenComPortPath(port_, path), RESULT_SUCCESS);
    EXPECT_EQ(SetComTimeouts(port_, 1000, 1000), RESULT_SUCCESS);
    link_ = std::make_unique<CountingLink>(port_, readsBeforeStop_);
}

SimulatedMachine::~SimulatedMachine()
{
    CloseComPort(port_);
    simulator_.Stop();
}

std::int64_t SimulatedMachine::Physical(int axis) const
{
    return simulator_.PhysicalPosition()[static_cast<std::size_t>(axis)];
}

DeviceActs SimulatedMachine::Status()
{
    DeviceActs acts;
    EXPECT_EQ(GetActs(port_, acts), RESULT_SUCCESS);
    return acts;
}

void SimulatedMachine::StopAfterReads(int reads)
{
    readsBeforeStop_ = reads;
}
