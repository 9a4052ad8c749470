// vx7_genjob LINES [FILE]: writes a benchmark job (to stdout without FILE).
#include "JobGenerator.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: vx7_genjob LINES [FILE]\n";
        return 2;
    }
    const std::uint64_t lines = std::stoull(argv[1]);
    if (argc == 3) {
        std::ofstream file(argv[2], std::ios::binary);
        WriteJob(file, lines);
        return file.good() ? 0 : 1;
    }
    WriteJob(std::cout, lines);
    return std::cout.good() ? 0 : 1;
}
