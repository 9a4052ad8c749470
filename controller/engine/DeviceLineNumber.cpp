#include "DeviceLineNumber.h"

#include <charconv>

std::optional<std::uint32_t> DeviceLineNumber(std::string_view command)
{
    const std::size_t colon = command.find(':');
    if (colon == std::string_view::npos || colon + 1 >= command.size())
        return std::nullopt;
    const char letter = command[colon + 1];
    if (letter != 'N' && letter != 'n')
        return std::nullopt;
    const char* first = command.data() + colon + 2;
    const char* last = command.data() + command.size();
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end == first)
        return std::nullopt;
    return number;
}
