// "vx7cli home" and "vx7cli probe-z": the homing cycle and the Z touch plate
// from a terminal, with the window's routines and settings; Ctrl-C stops
// the machine.
#include "CliArguments.h"
#include "CliCommands.h"
#include "DeviceConnection.h"
#include "DeviceStartUp.h"
#include "HomingCycle.h"
#include "JobSettings.h"
#include "PlateProbe.h"
#include "PortMachineLink.h"
#include "StopSignal.h"
#include "TerminalMachine.h"

#include <clocale>
#include <iostream>

namespace {

enum ExitStatus { ExitDone = 0, ExitFailed = 1, ExitUsage = 2, ExitInterrupted = 130 };

struct MachineArgs {
    CliInvocation Connection;
    std::string SettingsPath;
    // home: the axes named, empty for all that take part.
    std::string Axes;
};

MachineArgs ParseMachineArgs(const std::vector<std::string>& args, bool takesAxes)
{
    MachineArgs parsed;
    std::vector<std::string> connection;
    bool haveAxes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (TakeCommonOption(args, i, connection, parsed.SettingsPath))
            continue;
        if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option " + word);
        } else if (takesAxes && !haveAxes) {
            parsed.Axes = word;
            haveAxes = true;
        } else {
            throw UsageError("unexpected argument " + word);
        }
    }
    parsed.Connection = ParseInvocation(connection);
    return parsed;
}

// Connected and initialised as the window connects; false (printed) else.
bool OpenMachine(const MachineArgs& args, const JobSettings& settings, TPortHandle& port)
{
    if (Connect(args.Connection, port) != RESULT_SUCCESS)
        return false;
    if (InitialiseDevice(port, settings.Machine.Device) != RESULT_SUCCESS) {
        std::cout << "Initialzing VX7 failed!\n";
        return false;
    }
    return true;
}

struct RoutineEnd {
    bool Ok = false;
    bool Stopped = false;
    std::string Reason;
};

// The settings read and the routine's plan made (a refusal printed)
// before the port opens; then the routine over the opened port.
template <class MakePlan, class Routine>
int RunRoutine(const MachineArgs& args, MakePlan&& makePlan, Routine&& routine)
{
    JobSettings settings;
    if (!LoadJobSettings(args.SettingsPath, false, settings))
        return ExitFailed;
    std::string error;
    const auto plan = makePlan(settings, error);
    if (!plan) {
        std::cerr << "ERROR: " << error << '\n';
        return ExitFailed;
    }
    TPortHandle port = INVALID_PORT_HANDLE;
    RoutineEnd end{false, false, "the device could not be opened"};
    if (OpenMachine(args, settings, port)) {
        CatchStopSignals();
        PortMachineLink link = TerminalLink(port);
        end = routine(link, settings, *plan);
    }
    CloseComPort(port);
    if (end.Ok)
        return ExitDone;
    std::cerr << (end.Stopped ? "Stopped: " : "ERROR: ") << end.Reason << '\n';
    return end.Stopped ? ExitInterrupted : ExitFailed;
}

int Home(const MachineArgs& args)
{
    return RunRoutine(
        args,
        [&args](const JobSettings& settings, std::string& error) {
            return PlanHoming(settings.Machine.Setup, settings.Machine.UnitsPerStep, args.Axes, error);
        },
        [](MachineLink& link, const JobSettings& settings, const HomingPlan& plan) {
            const HomingResult result = RunHoming(link, plan, settings.Machine.Device);
            if (result.Ok)
                std::cout << "Homed: the device's counters are machine coordinates now\n";
            return RoutineEnd{result.Ok, result.Stopped, result.Reason};
        });
}

int ProbeZ(const MachineArgs& args)
{
    return RunRoutine(
        args,
        [](const JobSettings& settings, std::string& error) {
            return PlanProbe(settings.Machine.Setup, settings.Machine.UnitsPerStep, error);
        },
        [](MachineLink& link, JobSettings& settings, const ProbePlan& plan) {
            const ProbeResult result = RunProbe(link, plan, settings.Machine.Device);
            if (result.Touched)
                if (std::string failed = SaveProbedZ(settings, plan, result.TouchZ); !failed.empty())
                    return RoutineEnd{false, false, std::move(failed)};
            return RoutineEnd{result.Ok, result.Stopped, result.Reason};
        });
}

constexpr const char* HomeUsage =
    "usage: vx7cli home [--port N | --device PATH] [--baud B] [--timeout MS] [--settings FILE] [AXES]\n";
constexpr const char* ProbeUsage =
    "usage: vx7cli probe-z [--port N | --device PATH] [--baud B] [--timeout MS] [--settings FILE]\n";

void PrintHomeHelp()
{
    std::cout << HomeUsage
              << "\n"
                 "Homes the axes named (for example XY; all that take part when none) on their end switches,\n"
                 "in HomeOrder, with the settings of section Machine: each axis seeks its switch at HomeSeek,\n"
                 "backs off until it opens, approaches it again at HomeLocate, pulls off by HomePullOff and\n"
                 "takes HomePosition as its machine coordinate there. Ctrl-C stops the machine.\n"
                 "Exit status: 0 homed, 1 the settings, the connection or the cycle failed (the reason is\n"
                 "printed), 2 bad usage, 130 stopped by Ctrl-C.\n";
}

void PrintProbeHelp()
{
    std::cout << ProbeUsage
              << "\n"
                 "Moves Z down at Plate.Speed until the touch plate's input (Plate.Input) closes, for at most\n"
                 "Plate.MaxDistance, sets the active work offset's Z so that the work Z there is\n"
                 "Plate.Thickness, saves it to the settings file, and retracts by Plate.Retract. Without a\n"
                 "touch nothing is changed. Ctrl-C stops the machine.\n"
                 "Exit status: 0 probed, 1 the settings, the connection or the probe failed (the reason is\n"
                 "printed), 2 bad usage, 130 stopped by Ctrl-C.\n";
}

int RunMachine(const std::vector<std::string>& args, bool home)
{
    MachineArgs parsed;
    try {
        parsed = ParseMachineArgs(args, home);
    } catch (const UsageError& error) {
        std::cerr << "vx7cli: " << error.what() << '\n' << (home ? HomeUsage : ProbeUsage);
        return ExitUsage;
    }
    if (parsed.Connection.help) {
        (home ? PrintHomeHelp : PrintProbeHelp)();
        return ExitDone;
    }
    std::setlocale(LC_ALL, "");
    return home ? Home(parsed) : ProbeZ(parsed);
}

} // namespace

int RunHomeCommand(const std::vector<std::string>& args)
{
    return RunMachine(args, true);
}

int RunProbeZCommand(const std::vector<std::string>& args)
{
    return RunMachine(args, false);
}
