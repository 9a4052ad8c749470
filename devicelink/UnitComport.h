// The serial port: open, configure, write a line, read one reply line.
// Blocking calls with timeouts on a termios descriptor, one read call per byte.
#pragma once

#include "UnitErrorCode.h"

#include <cstdint>
#include <string>
#include <string_view>

using TPortHandle = int;
inline constexpr TPortHandle INVALID_PORT_HANDLE = -1;

// Longest reply line kept; a longer one is refused rather than grown
// without bound when a device sends garbage without a carriage return.
inline constexpr std::size_t MAX_REPLY_LINE = 64 * 1024;

bool ComPortIsOpen(TPortHandle handle);
// Opens "COM" + number, resolved through the port table (PortTable.h).
// A port that another open holds, in any process, is refused with EBUSY.
ResultCode OpenComPort(TPortHandle& handle, int portNumber);
// Opens a device path directly (tests, tools, a simulator's pty).
ResultCode OpenComPortPath(TPortHandle& handle, const std::string& path);
// Whether the path could be opened and owned now, without touching the
// line: RESULT_SUCCESS, EBUSY while another open owns it, else the errno.
ResultCode ProbeComPortPath(const std::string& path);
ResultCode CloseComPort(TPortHandle& handle);
ResultCode SetComTimeouts(TPortHandle handle, std::uint32_t writeMs, std::uint32_t readMs);
ResultCode SetComQueues(TPortHandle handle, std::uint32_t inBytes, std::uint32_t outBytes);
ResultCode SetComBaud(TPortHandle handle, std::uint32_t baud);
ResultCode WriteComText(TPortHandle handle, std::string_view text);
ResultCode WriteComLine(TPortHandle handle, std::string_view text);
ResultCode ReadComLine(TPortHandle handle, std::string& text);
