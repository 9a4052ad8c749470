// The serial devices of this machine, as a port list offers them: USB and
// board UARTs, ttyS only where a UART is behind it, and every path the
// Ports section maps, wherever it is.
#pragma once

#include <map>
#include <string>
#include <vector>

struct FoundPort {
    std::string Path;
    // 0 when no "COM" + n reaches the device.
    int ComNumber = 0;
    // Its name under /dev/serial/by-id, when it has one.
    std::string ById;
    // 0: it can be opened now; EBUSY: another program holds it; else the
    // errno of the open (ENOENT for a mapped path that does not exist).
    int OpenError = 0;
};

// Where to look; tests point these at a folder of their own.
struct PortScanRoots {
    std::string Dev = "/dev";
    std::string SysTty = "/sys/class/tty";
};

// Numbered ports first, by number, then the others by path. `mapped` is
// the Ports section; numbers it leaves free reach ttyS(n-1).
std::vector<FoundPort> ScanPorts(const std::map<int, std::string>& mapped, const PortScanRoots& roots = {});

// The path to map a number to: the by-id link where the port has one, as
// it keeps naming the device when it is plugged into another socket.
std::string PathToMap(const FoundPort& port, const PortScanRoots& roots = {});

// "free", "busy", or the open error's text.
std::string PortStateText(int openError);
