// Each call one device operation of the device link.
#include "PortMachineLink.h"

#include "ConversionError.h"
#include "SendCommandLine.h"
#include "UnitVX7.h"

PortMachineLink::PortMachineLink(TPortHandle port, std::function<bool()> stop,
                                 std::function<void(const std::string&)> progress)
    : port_(port), stop_(std::move(stop)), progress_(std::move(progress))
{
}

ResultCode PortMachineLink::SendLine(std::string_view line)
{
    return SendCommandLine(port_, line);
}

ResultCode PortMachineLink::SoftStop()
{
    return ::SoftStop(port_);
}

ResultCode PortMachineLink::ResetFifo()
{
    return ::ResetFifo(port_);
}

ResultCode PortMachineLink::ResetSwitchFlags()
{
    return ::ResetSwitchFlags(port_);
}

ResultCode PortMachineLink::SetPosition(std::string_view fields)
{
    return SetActualPosition(port_, fields);
}

ResultCode PortMachineLink::ReadStatus(DeviceActs& acts)
{
    // A reply whose numbers do not read says nothing true about the axes.
    try {
        return GetActs(port_, acts);
    } catch (const ConversionError&) {
        return ERR_DATA_INVALID;
    }
}

void PortMachineLink::Progress(const std::string& text)
{
    if (progress_)
        progress_(text);
}
