// A file that lives in memory only, reachable by a path like any other:
// fuzz runs write thousands of settings files per second and leave none
// behind, even when a finding ends the process.
#pragma once

#include <string>
#include <string_view>

class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& Path() const { return path_; }
    void Replace(std::string_view text);

private:
    int fd_ = -1;
    std::string path_;
};
