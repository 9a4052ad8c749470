// vx7cli's connection: a --device path, or COM<n> through the Ports table
// of the settings file beside the program.
#include "DeviceConnection.h"

#include "PortTable.h"
#include "SettingsFile.h"

#include <iostream>

namespace {

void LoadPortTable()
{
    SettingsFile settings(SettingsPathBesideProgram());
    if (!settings.Load())
        std::cerr << "vx7cli: cannot read " << settings.Path() << "; default port names apply\n";
    SetComPortTable(settings.Ports());
}

} // namespace

ResultCode Connect(const CliInvocation& invocation, TPortHandle& port)
{
    ResultCode result = RESULT_SUCCESS;
    if (invocation.devicePath) {
        result = OpenComPortPath(port, *invocation.devicePath);
    } else {
        LoadPortTable();
        result = OpenComPort(port, invocation.portNumber.value_or(1));
    }
    if (result != RESULT_SUCCESS) {
        std::cout << "Open ComPort:.." << ResultCodeText(result) << '\n';
        return result;
    }
    result = SetComBaud(port, invocation.baud);
    if (result != RESULT_SUCCESS) {
        std::cout << "Set Baud:.." << ResultCodeText(result) << '\n';
        return result;
    }
    result = SetComTimeouts(port, invocation.timeoutMs, invocation.timeoutMs);
    if (result != RESULT_SUCCESS)
        std::cout << "Set TimeOuts:.." << ResultCodeText(result) << '\n';
    return result;
}
