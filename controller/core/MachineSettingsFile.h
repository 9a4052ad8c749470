// Machine settings from a settings file: the window's own, where a missing
// file gives the defaults, or one the user named, which must exist and read.
#pragma once

#include "MachineSettings.h"

#include <string>

// As the window reads its file at start-up: the defaults for a missing file
// or key. False with a message naming the file when it exists but cannot
// be read; settings then keep their defaults.
bool LoadStartUpSettings(const std::string& path, MachineSettings& settings, std::string& error);

// False with a message naming the file (and the system's reason) when it
// is missing or cannot be read; settings then keep their defaults.
bool LoadMachineSettingsFile(const std::string& path, MachineSettings& settings, std::string& error);

// vx7cli's settings: the file the user named when there is one (namedPath
// not empty), otherwise the window's file beside the program.
bool LoadCommandSettings(const std::string& namedPath, MachineSettings& settings, std::string& error);
