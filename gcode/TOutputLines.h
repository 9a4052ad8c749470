// The device command lines produced for one G-code line, each tagged with
// the G-code line index. Mostly a few lines (four velocity lines, a stop
// row, a delay, a move, a stop row); a helix or a drilling cycle gives
// many. The storage grows to the most one line needed and is kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TOutputLines {
public:
    // Longest move line: "s59:N" + 10 digits + four fields of 12 chars.
    static constexpr std::size_t MaxLineLength = 64;
    // Longest text PutDecimal writes: "-0.0000012345678901234567".
    static constexpr std::size_t MaxDecimalLength = 25;

    std::size_t Count() const { return count_; }
    std::string_view Line(std::size_t i) const { return {lines_[i].Text.data(), lines_[i].Length}; }
    std::uint32_t Tag(std::size_t i) const { return lines_[i].Tag; }
    void Clear() { count_ = 0; }

    // Builds a line in place: Begin, then Put pieces, then End.
    void Begin(std::uint32_t tag)
    {
        if (count_ == lines_.size())
            Grow();
        Entry& line = Current();
        line.Length = 0;
        line.Tag = tag;
    }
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
    void Grow();
    std::vector<Entry> lines_ = std::vector<Entry>(8);
    std::size_t count_ = 0;
};
