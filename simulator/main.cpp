// vx7sim: a simulated VX7 on a pseudo-terminal, until SIGINT or SIGTERM. The last line it writes
// tells where the axes physically ended, for whoever started it.
#include "SimOptionsParser.h"
#include "Vx7Simulator.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>

namespace {
// Blocked in every thread and taken by the main thread alone, so no handler runs mid-exchange.
sigset_t EndSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

void WaitForEnd(const Vx7Simulator& simulator, const sigset_t& signals)
{
    timespec tick{0, 100'000'000};
    while (simulator.Running())
        if (sigtimedwait(&signals, nullptr, &tick) > 0)
            return;
}

void PrintPhysical(const StepPoint& physical)
{
    std::printf("physical %lld %lld %lld %lld\n", static_cast<long long>(physical[0]),
                static_cast<long long>(physical[1]), static_cast<long long>(physical[2]),
                static_cast<long long>(physical[3]));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    ParsedOptions parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.Help) {
        std::fputs(SimUsage(), stdout);
        return 0;
    }
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "vx7sim: %s\n%s", parsed.Error.c_str(), SimUsage());
        return 2;
    }
    sigset_t signals = EndSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Vx7Simulator simulator;
    try {
        std::string path = simulator.Start(parsed.Options);
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vx7sim: %s\n", error.what());
        return 1;
    }
    WaitForEnd(simulator, signals);
    simulator.Stop();
    PrintPhysical(simulator.PhysicalPosition());
    return 0;
}
