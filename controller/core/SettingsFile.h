// vx7settings.ini: read and write keys while keeping every other byte of
// the file as it was. Toolkit-free: the windows and the command-line tool
// share it.
#pragma once

#include "AtomicFileWrite.h"
#include "IniText.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class SettingsFile {
public:
    explicit SettingsFile(std::string path);

    // A missing file reads as empty and is not an error; one that exists
    // but cannot be read (no regular file, over 1 MiB, a read error) also
    // reads as empty but returns false.
    bool Load();
    // Replaces the file in one step with its loaded text and the keys set
    // since. False when the last Load failed or none was made (a file whose
    // content is unknown is never replaced), or when the write fails; the
    // old file then stays as it was.
    bool Save(const FileCalls& calls = FileCalls());

    const std::string& Path() const { return path_; }
    // Names match without regard to case; of two equal keys the first counts.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    // False for a name or value that cannot stand on one line (see IniText).
    bool Set(const std::string& section, const std::string& key, const std::string& value);
    void Remove(const std::string& section, const std::string& key) { text_.Remove(section, key); }
    // A list kept as keys prefix1 .. prefixN of a section: the values there
    // that are not empty, in order; and the keys for `items`, the rest of
    // the N deleted.
    std::vector<std::string> GetList(const std::string& section, const std::string& prefix, int count) const;
    void SetList(const std::string& section, const std::string& prefix, int count,
                 const std::vector<std::string>& items);
    // What Save would write.
    std::string Text() const { return text_.Text(); }

    // The Ports section: COMn=/dev/path entries, n >= 1.
    std::map<int, std::string> Ports() const;

private:
    std::string path_;
    IniText text_;
    bool loaded_ = false;
};

// vx7settings.ini in the directory of the running program file.
std::string SettingsPathBesideProgram();
