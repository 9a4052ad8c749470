// Machine settings from a settings file the user named: unlike the file
// beside the program, it must exist and read.
#pragma once

#include "MachineSettings.h"

#include <string>

// False with a message naming the file (and the system's reason) when it
// cannot be read; settings then keep their defaults.
bool LoadMachineSettingsFile(const std::string& path, MachineSettings& settings, std::string& error);
