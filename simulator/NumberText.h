// Strict number and hexadecimal text helpers for request arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole (trimmed) text as an unsigned decimal of at most 32 bits.
std::optional<std::uint32_t> ParseUnsigned32(std::string_view text);

// Pairs of hexadecimal digits; nullopt for an odd length or a non-hex digit.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text);

// Two upper-case hexadecimal digits per byte.
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

// Upper-case hexadecimal without prefix or leading zeros.
std::string HexWord(std::uint32_t value);
