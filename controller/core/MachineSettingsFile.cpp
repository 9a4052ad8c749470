// Reads a named settings file strictly; the keys' own rules still apply.
#include "MachineSettingsFile.h"

#include "DecimalText.h"
#include "SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool LoadMachineSettingsFile(const std::string& path, MachineSettings& settings, std::string& error)
{
    if (access(path.c_str(), R_OK) != 0) {
        error = "ERROR: cannot read settings file " + path + ": " + std::strerror(errno);
        return false;
    }
    SettingsFile file(path);
    if (!file.Load()) {
        error = "ERROR: cannot read settings file " + path;
        return false;
    }
    settings.Read(file, LocaleDecimalSep());
    return true;
}
