// Device lines built in place, numbers written without allocating.
#include "TOutputLines.h"

#include <charconv>
#include <cmath>
#include <cstring>

void TOutputLines::Grow()
{
    lines_.resize(lines_.size() * 2);
}

void TOutputLines::Put(std::string_view text)
{
    // Pieces are a few characters: a loop beats a call to memcpy.
    Entry& line = Current();
    for (const char c : text)
        line.Text[line.Length++] = c;
}

void TOutputLines::Put(char c)
{
    Entry& line = Current();
    line.Text[line.Length++] = c;
}

void TOutputLines::PutUnsigned(std::uint64_t n)
{
    Entry& line = Current();
    char* first = line.Text.data() + line.Length;
    const auto [end, ec] = std::to_chars(first, line.Text.data() + line.Text.size(), n);
    line.Length = static_cast<std::uint8_t>(end - line.Text.data());
}

void TOutputLines::PutSigned(std::int64_t n)
{
    Entry& line = Current();
    char* first = line.Text.data() + line.Length;
    const auto [end, ec] = std::to_chars(first, line.Text.data() + line.Text.size(), n);
    line.Length = static_cast<std::uint8_t>(end - line.Text.data());
}

void TOutputLines::PutDecimal(double x)
{
    // -0 would read as a sign that means nothing.
    if (x == 0)
        x = 0;
    const double magnitude = std::fabs(x);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    Entry& line = Current();
    char* first = line.Text.data() + line.Length;
    char* last = line.Text.data() + line.Text.size();
    const auto [end, ec] =
        plain ? std::to_chars(first, last, x, std::chars_format::fixed) : std::to_chars(first, last, x);
    line.Length = static_cast<std::uint8_t>(end - line.Text.data());
}
