// The worker's link refuses every exchange once the window gives the port
// up, so that a join never waits for a dead line's time-outs.
#include "MachineRoutineRunner.h"

#include "PortMachineLink.h"

#include <QMetaObject>

namespace {

class AbandonableLink : public PortMachineLink {
public:
    AbandonableLink(TPortHandle port, const std::atomic<bool>& stop, const std::atomic<bool>& abandoned,
                    std::function<void(const std::string&)> progress)
        : PortMachineLink(port, [&stop, &abandoned] { return stop.load() || abandoned.load(); }, std::move(progress)),
          abandoned_(abandoned)
    {
    }

    ResultCode SendLine(std::string_view line) override { return Gone() ? Refused() : PortMachineLink::SendLine(line); }
    ResultCode SoftStop() override { return Gone() ? Refused() : PortMachineLink::SoftStop(); }
    ResultCode ResetFifo() override { return Gone() ? Refused() : PortMachineLink::ResetFifo(); }
    ResultCode ResetSwitchFlags() override { return Gone() ? Refused() : PortMachineLink::ResetSwitchFlags(); }
    ResultCode SetPosition(std::string_view fields) override
    {
        return Gone() ? Refused() : PortMachineLink::SetPosition(fields);
    }
    ResultCode ReadStatus(DeviceActs& acts) override { return Gone() ? Refused() : PortMachineLink::ReadStatus(acts); }

private:
    bool Gone() const { return abandoned_.load(); }
    static ResultCode Refused() { return ERR_COM_WRITE; }

    const std::atomic<bool>& abandoned_;
};

} // namespace

bool MachineRoutineRunner::Start(TPortHandle port, std::function<void(MachineLink&)> routine,
                                 std::function<void(const std::string&)> progress, std::function<void()> done)
{
    if (running_)
        return false;
    if (worker_.joinable())
        worker_.join();
    stop_ = false;
    abandoned_ = false;
    running_ = true;
    worker_ = std::thread([this, port, routine = std::move(routine), progress = std::move(progress),
                           done = std::move(done)] {
        const auto post = [this](std::function<void()> call) {
            QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        };
        AbandonableLink link(port, stop_, abandoned_, [post, progress](const std::string& text) {
            post([progress, text] { progress(text); });
        });
        routine(link);
        post([this, done] {
            running_ = false;
            if (!abandoned_)
                done();
        });
    });
    return true;
}

void MachineRoutineRunner::Finish()
{
    abandoned_ = true;
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
    running_ = false;
}
