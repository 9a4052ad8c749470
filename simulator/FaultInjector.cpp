// Which faults strike the reply to each command, by the command's count.
#include "FaultInjector.h"

namespace {
bool Every(std::uint32_t period, std::uint64_t count)
{
    // A period of 0 turns the fault off and must be tested first, as it would divide by zero; a
    // period of 3 strikes counts 3, 6, 9.
    return period > 0 && count % period == 0;
}
} // namespace

FaultPlan FaultInjector::Next()
{
    ++count_;
    FaultPlan plan;
    // With SilentAfter at 5, commands 1 to 5 are still handled and the sixth is the first ignored.
    plan.Ignore = options_.SilentAfter > 0 && count_ > options_.SilentAfter;
    plan.Drop = Every(options_.DropEvery, count_);
    plan.Garble = Every(options_.GarbleEvery, count_);
    plan.LateMs = options_.LateMs > 0 && Every(options_.LateEvery, count_) ? options_.LateMs : 0;
    plan.CloseAfter = options_.CloseAfter > 0 && count_ == options_.CloseAfter;
    return plan;
}

std::string FaultInjector::Garble(const std::string& reply)
{
    std::string garbled = reply;
    for (char& c : garbled) {
        c = static_cast<char>(c ^ 0x20);
        // '-' (0x2D) flips to a carriage return and '*' (0x2A) to a line feed.
        if (c == '\r' || c == '\n')
            c = '#';
    }
    return garbled;
}
