// A serial port stand-in for fuzzing: our end of a socket pair whose far
// end already holds the device's bytes and has stopped sending. Reads take
// the bytes one by one as from a real line, then find the line hung up at
// once, so no execution waits for a timeout. Requests pile up unread in
// the far end.
#pragma once

#include "UnitComport.h"

#include <string_view>

class FakePort {
public:
    explicit FakePort(std::string_view deviceBytes);
    ~FakePort();
    FakePort(const FakePort&) = delete;
    FakePort& operator=(const FakePort&) = delete;
    operator TPortHandle() const { return near_; }

private:
    TPortHandle near_ = INVALID_PORT_HANDLE;
    int far_ = -1;
};
