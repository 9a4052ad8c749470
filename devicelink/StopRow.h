// A row of a device listing that is no device command: a program stop (a
// planned stop, a tool change) at which streaming waits for the operator.
// The converter writes it, the listings show it, the streamer recognises it
// and never sends it: "(stop: M6 T2)".
#pragma once

#include <optional>
#include <string_view>

namespace StopRow {
inline constexpr std::string_view Opening = "(stop: ";
inline constexpr std::string_view Closing = ")";

// The stop's words ("M6 T2") when row is a stop row.
inline std::optional<std::string_view> Words(std::string_view row)
{
    if (!row.starts_with(Opening) || !row.ends_with(Closing) || row.size() < Opening.size() + Closing.size())
        return std::nullopt;
    return row.substr(Opening.size(), row.size() - Opening.size() - Closing.size());
}

inline bool Is(std::string_view row)
{
    return Words(row).has_value();
}
} // namespace StopRow
