// The two ways of reading a settings file; the keys' own rules apply to both.
#include "MachineSettingsFile.h"

#include "SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

std::string CannotRead(const std::string& path)
{
    std::string error = "ERROR: cannot read settings file " + path;
    if (access(path.c_str(), R_OK) != 0)
        error += std::string(": ") + std::strerror(errno);
    return error;
}

} // namespace

bool LoadStartUpSettings(const std::string& path, MachineSettings& settings, std::string& error)
{
    SettingsFile file(path);
    if (!file.Load()) {
        error = CannotRead(path);
        return false;
    }
    settings.Read(file);
    return true;
}

bool LoadMachineSettingsFile(const std::string& path, MachineSettings& settings, std::string& error)
{
    // A path the user typed that leads nowhere is a mistake, not a wish for
    // the defaults.
    if (access(path.c_str(), F_OK) != 0) {
        error = CannotRead(path);
        return false;
    }
    return LoadStartUpSettings(path, settings, error);
}

bool LoadCommandSettings(const std::string& namedPath, MachineSettings& settings, std::string& error)
{
    if (!namedPath.empty())
        return LoadMachineSettingsFile(namedPath, settings, error);
    return LoadStartUpSettings(SettingsPathBesideProgram(), settings, error);
}
