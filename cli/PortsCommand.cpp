// "vx7cli ports": the serial devices found, with the COM number that
// reaches each, its state and its by-id name, one per line.
#include "CliCommands.h"

#include "PortScan.h"
#include "SettingsFile.h"

#include <filesystem>
#include <iostream>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* UsageLine = "usage: vx7cli ports [--settings FILE]\n";

void PrintHelp()
{
    std::cout << UsageLine
              << "Lists the serial devices of this machine, one per line, fields separated by tabs:\n"
                 "  COM<n> (or - when no COM number reaches it), the path, free | busy | why it cannot\n"
                 "  be opened, and its /dev/serial/by-id name if it has one.\n"
                 "COM numbers come from the Ports section of vx7settings.ini beside this program, or of\n"
                 "FILE; every path that section maps is listed too. Numbers it leaves free reach\n"
                 "/dev/ttyS<n-1>. Each device is opened for a moment to see whether it is free.\n";
}

} // namespace

int RunPortsCommand(const std::vector<std::string>& args)
{
    std::string settingsPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            PrintHelp();
            return 0;
        }
        if (args[i] != "--settings" || i + 1 == args.size() || !settingsPath.empty()) {
            std::cerr << "vx7cli: " << UsageLine;
            return ExitUsage;
        }
        settingsPath = args[++i];
    }
    // A file named on the command line must exist; the one beside the
    // program need not.
    const bool named = !settingsPath.empty();
    SettingsFile settings(named ? settingsPath : SettingsPathBesideProgram());
    if (!settings.Load() || (named && !std::filesystem::exists(settingsPath))) {
        std::cerr << "vx7cli: cannot read " << settings.Path() << '\n';
        if (named)
            return ExitFailed;
    }
    const std::vector<FoundPort> ports = ScanPorts(settings.Ports());
    if (ports.empty())
        std::cerr << "vx7cli: no serial devices found\n";
    for (const FoundPort& port : ports) {
        std::cout << (port.ComNumber ? "COM" + std::to_string(port.ComNumber) : "-") << '\t' << port.Path << '\t'
                  << PortStateText(port.OpenError);
        if (!port.ById.empty())
            std::cout << '\t' << port.ById;
        std::cout << '\n';
    }
    return std::cout.good() ? 0 : ExitFailed;
}
