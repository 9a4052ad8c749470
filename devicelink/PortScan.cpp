// Port discovery. Whether a port can be opened is tried by opening it for
// a moment, as every sender's port list does, with the ownership rule a
// connection applies, so a port in use shows as busy.
#include "PortScan.h"

#include "UnitComport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool HasNumberAfter(const std::string& name, const std::string& prefix)
{
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A ttyS node exists for every possible UART; only a known type has one.
bool IsRealUart(const PortScanRoots& roots, const std::string& name)
{
    std::ifstream type(roots.SysTty + "/" + name + "/type");
    int value = 0;
    return type >> value && value != 0;
}

// The same device under another name compares equal.
std::string Canonical(const std::string& path)
{
    std::error_code error;
    const fs::path canonical = fs::canonical(path, error);
    return error ? path : canonical.string();
}

void AddDevices(const PortScanRoots& roots, std::map<std::string, FoundPort>& byDevice)
{
    static const char* const Prefixes[] = {"ttyUSB", "ttyACM", "ttyAMA", "ttyS"};
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(roots.Dev, error)) {
        const std::string name = entry.path().filename().string();
        for (const std::string prefix : Prefixes) {
            if (HasNumberAfter(name, prefix) && (prefix != "ttyS" || IsRealUart(roots, name)))
                byDevice[Canonical(entry.path().string())].Path = entry.path().string();
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(roots.Dev + "/serial/by-id", error)) {
        FoundPort& port = byDevice[Canonical(entry.path().string())];
        if (port.Path.empty())
            port.Path = Canonical(entry.path().string());
        port.ById = entry.path().filename().string();
    }
}

int DefaultNumber(const PortScanRoots& roots, const std::string& path, const std::map<int, std::string>& mapped)
{
    const std::string prefix = roots.Dev + "/ttyS";
    if (!HasNumberAfter(path, prefix) || path.size() - prefix.size() > 6)
        return 0;
    const int number = std::stoi(path.substr(prefix.size())) + 1;
    return mapped.count(number) == 0 ? number : 0;
}

} // namespace

std::vector<FoundPort> ScanPorts(const std::map<int, std::string>& mapped, const PortScanRoots& roots)
{
    std::map<std::string, FoundPort> byDevice;
    AddDevices(roots, byDevice);
    // The first number that maps a device names it; a mapped path that is
    // no device found above is listed as written.
    for (const auto& [number, path] : mapped) {
        FoundPort& port = byDevice[Canonical(path)];
        if (port.Path.empty())
            port.Path = path;
        if (port.ComNumber == 0)
            port.ComNumber = number;
    }
    std::vector<FoundPort> ports;
    for (auto& [device, port] : byDevice) {
        if (port.ComNumber == 0)
            port.ComNumber = DefaultNumber(roots, port.Path, mapped);
        port.OpenError = static_cast<int>(ProbeComPortPath(port.Path));
        ports.push_back(port);
    }
    std::stable_sort(ports.begin(), ports.end(), [](const FoundPort& a, const FoundPort& b) {
        if ((a.ComNumber == 0) != (b.ComNumber == 0))
            return a.ComNumber != 0;
        return a.ComNumber != b.ComNumber ? a.ComNumber < b.ComNumber : a.Path < b.Path;
    });
    return ports;
}

std::string PathToMap(const FoundPort& port, const PortScanRoots& roots)
{
    return port.ById.empty() ? port.Path : roots.Dev + "/serial/by-id/" + port.ById;
}

std::string PortStateText(int openError)
{
    if (openError == 0)
        return "free";
    if (openError == EBUSY)
        return "busy";
    return std::strerror(openError);
}
