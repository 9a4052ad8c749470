// The connection's device start-up, shared by the controller and vx7cli.
#include "DeviceStartUp.h"

#include "UnitVX7.h"

ResultCode InitialiseDevice(TPortHandle port, const DeviceSpeeds& speeds)
{
    ResultCode result = HardStop(port);
    if (result == RESULT_SUCCESS)
        result = SetVmax(port, speeds.Vmax, false);
    if (result == RESULT_SUCCESS)
        result = SetVmin(port, speeds.Vmin, false);
    if (result == RESULT_SUCCESS)
        result = SetAccel(port, speeds.Accel, false);
    if (result == RESULT_SUCCESS)
        result = SetDecel(port, speeds.Decel, false);
    if (result == RESULT_SUCCESS)
        result = ResetFifo(port);
    return result;
}
