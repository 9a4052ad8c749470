// Line settings of an open terminal descriptor: raw mode, 8N1 and any
// baud rate. Results are errno values, 0 on success.
#pragma once

#include <cstdint>

// Raw byte transfer: no echo, no line editing, no flow control, no
// translation of CR or NL, receiver on, modem lines ignored.
int MakeLineRaw(int fd);
// Reads the settings, sets the baud rate and 8 data bits, no parity, one
// stop bit, writes them back. Rates without a standard code go through
// the kernel's arbitrary-rate interface; 0 is refused (it would hang up).
int SetLineBaud8N1(int fd, std::uint32_t baud);
// The output baud rate the driver reports.
int GetLineBaud(int fd, std::uint32_t& baud);
// Throws away every byte received and not yet read.
int DiscardInput(int fd);
