// Run time of a job as the engine streams it. The device runs its commands
// back to back as they come in. The engine sends at most one line per job
// cycle, and a cycle is that line with its acknowledgement, then one status
// read: ten bit times a byte at the baud rate, plus a turn-around for each
// exchange. So moves shorter than a cycle wait for the line, and a full FIFO
// makes the line wait until the device takes a command out of it.
#pragma once

#include "MoveTargets.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The length of a status reply ("g10:" and seven fields, CR included) while
// the device still runs a command and once it stands still with its FIFO
// empty: then its status word and velocity are a bare "0".
struct StatusReply {
    std::size_t Running = 0;
    std::size_t Still = 0;
};

StatusReply StatusReplyBytes(std::uint32_t line, const StepPoint& position, std::uint32_t velocity);

class JobClock {
public:
    // A baud rate of 0: the line takes no time.
    JobClock(std::uint32_t baud, std::size_t fifoDepth);

    // Sends `line`; once it is in and the device is free, the device runs it
    // for `seconds`. status: the lengths of the status reply after it.
    void Send(std::string_view line, double seconds, const StatusReply& status);
    // A program stop: nothing more goes out until the device has finished.
    void WaitForDevice();
    // From the first line until a status read finds the device finished.
    double Seconds() const;
    // From the first line until the device has run all it was sent.
    double DeviceDone() const { return deviceFree_; }

private:
    double ExchangeSeconds(std::size_t bytes) const;
    double DeviceDoneSeen() const;

    double byteSeconds_ = 0;
    double lineFree_ = 0;   // when the engine sends its next line
    double deviceFree_ = 0; // when the device has run all it was sent
    std::size_t stillBytes_ = 0;
    // When each of the last fifoDepth commands left the FIFO, by send order.
    std::vector<double> starts_;
    std::size_t sent_ = 0;
};
