// vx7settings.ini: read and write keys while keeping every other section,
// key and comment of the file as it was. Toolkit-free: the windows and the
// command-line tool share it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

class SettingsFile {
public:
    explicit SettingsFile(std::string path);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // A missing file reads as empty and is not an error; an unreadable or
    // malformed one also reads as empty but returns false.
    bool Load();
    // Writes the whole file; false when it cannot be written.
    bool Save();

    const std::string& Path() const { return path_; }
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);

    // The Ports section: COMn=/dev/path entries, n >= 1.
    std::map<int, std::string> Ports() const;

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

// vx7settings.ini in the directory of the running program file.
std::string SettingsPathBesideProgram();
