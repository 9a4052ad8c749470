// One status read on a connection opened for it alone.
#include "StatusProbe.h"

#include "ConversionError.h"
#include "UnitComport.h"
#include "UnitVX7.h"

std::optional<DeviceActs> ProbeStatus(const std::string& devicePath, std::uint32_t timeoutMs, int tries)
{
    for (int i = 0; i < tries; ++i) {
        TPortHandle port = INVALID_PORT_HANDLE;
        if (OpenComPortPath(port, devicePath) != RESULT_SUCCESS)
            return std::nullopt;
        DeviceActs acts;
        ResultCode result = ERR_COM_READ;
        try {
            if (SetComTimeouts(port, timeoutMs, timeoutMs) == RESULT_SUCCESS)
                result = GetActs(port, acts);
        } catch (const ConversionError&) {
            // A garbled or late reply of the faulty device: try again.
        }
        CloseComPort(port);
        if (result == RESULT_SUCCESS)
            return acts;
    }
    return std::nullopt;
}
