// A symbolic link that names the device by a stable path.
#include "SymlinkGuard.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::string LinkTarget(const std::string& link)
{
    std::vector<char> buffer(4096);
    ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size() - 1);
    return length < 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(length));
}
} // namespace

SymlinkGuard::~SymlinkGuard()
{
    Remove();
}

std::string SymlinkGuard::Create(const std::string& link, const std::string& target)
{
    Remove();
    struct stat info{};
    if (lstat(link.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode))
            return link + " exists and is not a symbolic link";
        if (unlink(link.c_str()) != 0)
            return "cannot replace " + link + ": " + std::strerror(errno);
    }
    if (symlink(target.c_str(), link.c_str()) != 0)
        return "cannot create " + link + ": " + std::strerror(errno);
    link_ = link;
    target_ = target;
    return {};
}

void SymlinkGuard::Remove()
{
    if (link_.empty())
        return;
    if (LinkTarget(link_) == target_)
        unlink(link_.c_str());
    link_.clear();
    target_.clear();
}
