// Which faults strike the reply to each command, by the command's count.
#pragma once

#include "SimOptions.h"

#include <cstdint>
#include <string>

struct FaultPlan {
    bool Ignore = false; // silent: neither executed nor answered
    bool Drop = false;
    bool Garble = false;
    std::uint32_t LateMs = 0;
    bool CloseAfter = false;
};

class FaultInjector {
public:
    explicit FaultInjector(const FaultOptions& options) : options_(options) {}

    // The plan for the next non-blank request line.
    FaultPlan Next();
    std::uint64_t Count() const { return count_; }

    // Every byte flipped in case bit 5, which turns ':' and ';' into control bytes, so the reply
    // no longer parses; a byte that would become a line end is sent as '#', so it stays one line.
    static std::string Garble(const std::string& reply);

private:
    FaultOptions options_;
    std::uint64_t count_ = 0;
};
