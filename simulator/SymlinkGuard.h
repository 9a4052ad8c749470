// A symbolic link that names the device by a stable path for as long as the device lives.
#pragma once

#include <string>

class SymlinkGuard {
public:
    SymlinkGuard() = default;
    SymlinkGuard(const SymlinkGuard&) = delete;
    SymlinkGuard& operator=(const SymlinkGuard&) = delete;
    ~SymlinkGuard();

    // Replaces a stale symbolic link at `link`, never any other file. Empty on success, else the reason.
    std::string Create(const std::string& link, const std::string& target);
    // Removes the link if it still points at our target.
    void Remove();

private:
    std::string link_;
    std::string target_;
};
