// vx7_genjob LINES [FILE]: writes a benchmark job (to stdout without FILE).
#include "JobGenerator.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

std::optional<std::uint64_t> LineCount(const std::string& text)
{
    // Text without a number and a number too large both throw kinds of logic_error, so either ends
    // in nullopt.
    try {
        std::size_t end = 0;
        const std::uint64_t lines = std::stoull(text, &end);
        // "12x" stops at 2 of 3 characters and is refused; stoull would wrap "-1" to a huge count,
        // hence the search for a minus.
        if (end == text.size() && text.find('-') == std::string::npos)
            return lines;
    } catch (const std::logic_error&) {
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<std::uint64_t> count = argc >= 2 ? LineCount(argv[1]) : std::nullopt;
    if (argc < 2 || argc > 3 || !count) {
        std::cerr << "usage: vx7_genjob LINES [FILE]\n";
        return 2;
    }
    const std::uint64_t lines = *count;
    if (argc == 3) {
        // If the file cannot be opened, the stream stays failed and the exit status is 1.
        std::ofstream file(argv[2], std::ios::binary);
        WriteJob(file, lines);
        return file.good() ? 0 : 1;
    }
    WriteJob(std::cout, lines);
    return std::cout.good() ? 0 : 1;
}
