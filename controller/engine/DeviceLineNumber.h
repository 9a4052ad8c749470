// The line number a device command carries ("s51:N12X200" carries 12): the
// number the device reports as its current line while it runs the command.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Empty when the command carries none (a delay, a speed setting).
std::optional<std::uint32_t> DeviceLineNumber(std::string_view command);
