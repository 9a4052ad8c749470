// The device command lines produced for one G-code line, each tagged with
// the G-code line index. Fixed capacity: four velocity lines, a tool-change
// stop row, one delay line, one move line and a planned-stop row at most,
// each short.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class TOutputLines {
public:
    static constexpr std::size_t MaxLines = 8;
    // Longest move line: "s59:N" + 10 digits + four fields of 12 chars.
    static constexpr std::size_t MaxLineLength = 64;
    // Longest text PutDecimal writes: "-0.0000012345678901234567".
    static constexpr std::size_t MaxDecimalLength = 25;

    std::size_t Count() const { return count_; }
    std::string_view Line(std::size_t i) const { return {lines_[i].Text.data(), lines_[i].Length}; }
    std::uint32_t Tag(std::size_t i) const { return lines_[i].Tag; }
    void Clear() { count_ = 0; }

    // Builds a line in place: Begin, then Put pieces, then End.
    void Begin(std::uint32_t tag);
    void Put(std::string_view text);
    void Put(char c);
    void PutUnsigned(std::uint64_t n);
    void PutSigned(std::int64_t n);
    // Plain digits, the integer alone when the value is integral, the fewest
    // that read back exactly; an exponent only for magnitudes below 1e-6 or
    // from 1e21 on, which would take more digits than a line holds.
    void PutDecimal(double x);
    void End() { ++count_; }

private:
    struct Entry {
        std::array<char, MaxLineLength> Text;
        std::uint8_t Length;
        std::uint32_t Tag;
    };
    Entry& Current() { return lines_[count_]; }
    std::array<Entry, MaxLines> lines_{};
    std::size_t count_ = 0;
};
