// The device's status read over a connection of the test's own, to look at
// the device after the program that drove it has let go of the line.
#pragma once

#include "DeviceStatus.h"

#include <cstdint>
#include <optional>
#include <string>

// Up to `tries` reads on fresh connections (a faulty device may drop,
// garble or delay one), each waiting up to timeoutMs; nothing when none
// succeeds.
std::optional<DeviceActs> ProbeStatus(const std::string& devicePath, std::uint32_t timeoutMs, int tries = 3);
