// Device sub-commands of vx7cli: parse, connect as the connection bar
// does, run one operation and print its log line and values.
#include "CliArguments.h"
#include "CliCommands.h"
#include "ConversionError.h"
#include "DeviceCommandTable.h"
#include "DeviceConnection.h"

#include <iostream>

namespace {

enum ExitStatus { kExitSuccess = 0, kExitFailed = 1, kExitUsage = 2 };

constexpr const char* kUsageLines =
    "usage: vx7cli [--port N | --device PATH] [--baud B] [--timeout MS] COMMAND [ARGS]\n"
    "       vx7cli translate ...   (G-code to device lines)\n"
    "       vx7cli estimate ...    (a job's extents, path length and run time; 'vx7cli estimate --help')\n"
    "       vx7cli run ...         (stream a G-code job; 'vx7cli run --help')\n"
    "       vx7cli ports ...       (the serial devices found; 'vx7cli ports --help')\n"
    "       vx7cli home ...        (the homing cycle on the end switches; 'vx7cli home --help')\n"
    "       vx7cli probe-z ...     (the work Z from the touch plate; 'vx7cli probe-z --help')\n";

void PrintUsage(std::ostream& out)
{
    out << kUsageLines << "\n"
           "  --port N        serial port COM<N>, mapped by the Ports section of vx7settings.ini\n"
           "                  beside this program (default /dev/ttyS<N-1>); COM1 when no port is given\n"
           "  --device PATH   serial device path, e.g. a pseudo-terminal\n"
           "  --baud B        baud rate (default 115200)\n"
           "  --timeout MS    read and write timeout in milliseconds (default 3000)\n"
           "\n"
           "Prints the log line (label and result text), then name=value lines of what was read.\n"
           "Exit status: 0 success, 1 failed operation, 2 bad usage.\n"
           "\n"
           "commands:\n";
    for (const DeviceCommandEntry& entry : DeviceCommands()) {
        out << "  " << entry.name;
        if (*entry.argumentsUsage)
            out << ' ' << entry.argumentsUsage;
        out << '\n';
    }
    out << "\n  FIELDS is the axis field text, e.g. 'n7 x100 z-5 '; PLANE is 0 XY, 1 XZ, 2 XU, 3 YZ, 4 YU, 5 ZU;\n"
           "  ADDR is the I2C address byte in hexadecimal; HEXDATA the bytes as hexadecimal digit pairs;\n"
           "  LINE is a finished device command line, e.g. 's51:N3X100'.\n";
}

int UsageFailure(const std::string& message)
{
    std::cerr << "vx7cli: " << message << '\n' << kUsageLines << "'vx7cli --help' lists the commands.\n";
    return kExitUsage;
}

DeviceAction PrepareAction(const CliInvocation& invocation)
{
    const DeviceCommandEntry* entry = FindDeviceCommand(invocation.command);
    if (entry == nullptr)
        throw UsageError("unknown command '" + invocation.command + "'");
    for (const std::string& flag : invocation.flags) {
        if (entry->flags.count(flag) == 0)
            throw UsageError(invocation.command + " takes no option " + flag);
    }
    if (invocation.arguments.size() != entry->argumentNames.size()) {
        std::string usage = invocation.command;
        if (*entry->argumentsUsage)
            usage += std::string(" ") + entry->argumentsUsage;
        throw UsageError("the command is: " + usage);
    }
    return entry->prepare(invocation.arguments, invocation.flags);
}

int RunAction(const DeviceCommandEntry& entry, const DeviceAction& action, TPortHandle port)
{
    NamedValues values;
    ResultCode result = RESULT_SUCCESS;
    try {
        result = action(port, values);
    } catch (const ConversionError& error) {
        // As in the panels: the message instead of a log line.
        std::cerr << "vx7cli: " << error.what() << '\n';
        return kExitFailed;
    }
    std::cout << entry.label << ResultCodeText(result) << '\n';
    if (result != RESULT_SUCCESS)
        return kExitFailed;
    for (const auto& [name, value] : values)
        std::cout << name << '=' << value << '\n';
    return kExitSuccess;
}

} // namespace

int RunDeviceCommand(const std::vector<std::string>& args)
{
    CliInvocation invocation;
    DeviceAction action;
    try {
        invocation = ParseInvocation(args);
        if (invocation.help) {
            PrintUsage(std::cout);
            return kExitSuccess;
        }
        if (invocation.command.empty())
            throw UsageError("no command given");
        action = PrepareAction(invocation);
    } catch (const UsageError& error) {
        return UsageFailure(error.what());
    }

    TPortHandle port = INVALID_PORT_HANDLE;
    if (Connect(invocation, port) != RESULT_SUCCESS) {
        CloseComPort(port);
        return kExitFailed;
    }
    const int status = RunAction(*FindDeviceCommand(invocation.command), action, port);
    CloseComPort(port);
    return status;
}
