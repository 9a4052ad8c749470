// The device start-up made after every connection, before polling begins:
// hard stop, the four default speeds (immediate forms), FIFO reset.
#pragma once

#include "MachineSettings.h"
#include "UnitComport.h"

// Stops at the first refused step and returns its result.
ResultCode InitialiseDevice(TPortHandle port, const DeviceSpeeds& speeds);
