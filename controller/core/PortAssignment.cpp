// The file is read again just before the write, so a mapping saved by the
// other program or by hand since the start is kept and not reused.
#include "PortAssignment.h"

#include "SettingsFile.h"

#include <filesystem>
#include <set>

namespace {

bool SameDevice(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

int LowestFree(const std::set<int>& taken)
{
    int number = 1;
    while (taken.count(number) != 0)
        ++number;
    return number;
}

} // namespace

PortAssignment AssignComNumber(const std::string& settingsPath, const FoundPort& port,
                               const std::map<int, std::string>& table, const std::vector<FoundPort>& found,
                               const PortScanRoots& roots, const FileCalls& calls)
{
    PortAssignment result;
    if (port.ComNumber != 0) {
        result.ComNumber = port.ComNumber;
        return result;
    }
    SettingsFile file(settingsPath);
    const bool read = file.Load();
    std::set<int> taken;
    for (const auto& [number, path] : file.Ports()) {
        if (SameDevice(path, port.Path)) {
            result.ComNumber = number;
            result.MappedPath = path;
            result.Saved = true;
            return result;
        }
        taken.insert(number);
    }
    for (const auto& entry : table)
        taken.insert(entry.first);
    for (const FoundPort& other : found)
        taken.insert(other.ComNumber);

    result.ComNumber = LowestFree(taken);
    result.MappedPath = PathToMap(port, roots);
    if (!read) {
        result.Error = "Unable to read " + settingsPath;
        return result;
    }
    if (!file.Set("Ports", "COM" + std::to_string(result.ComNumber), result.MappedPath))
        result.Error = "A settings file cannot hold the path " + result.MappedPath;
    else if (!(result.Saved = file.Save(calls)))
        result.Error = "Unable to write to " + settingsPath;
    return result;
}
