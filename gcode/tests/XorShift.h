// xorshift64*: a tiny, fully specified random source, so that generated
// cases and jobs are the same on every platform and every run.
#pragma once

#include <cstdint>

class XorShift {
public:
    explicit XorShift(std::uint64_t seed) : state_(seed ? seed : 1) {}
    std::uint64_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ULL;
    }

private:
    std::uint64_t state_;
};
