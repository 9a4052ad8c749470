// Temporary file beside the target, every step checked, then rename(2),
// which replaces the target atomically within one file system.
#include "AtomicFileWrite.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Failure(const char* step, const std::string& file, int error)
{
    return std::string(step) + " " + file + ": " + std::strerror(error);
}

// The file a write through `path` reaches: links of the last name are
// followed; a link to a missing file gives that file.
bool FollowLinks(const std::string& path, std::string& target, std::string& error)
{
    fs::path current = path;
    // As many links as the kernel follows itself.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status = {};
        if (lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = Failure("cannot reach", current.string(), errno);
                return false;
            }
            target = current.string();
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = current.string();
            return true;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(current, ec);
        if (ec) {
            error = Failure("cannot follow", current.string(), ec.value());
            return false;
        }
        current = link.is_relative() ? current.parent_path() / link : link;
    }
    error = Failure("cannot follow", path, ELOOP);
    return false;
}

// The target must be the very file the path opens (not so for the links of
// /proc) and one that a rename may replace.
bool CheckTarget(const std::string& path, const std::string& target, struct stat& old, bool& exists,
                 std::string& error)
{
    struct stat viaPath = {};
    const bool pathExists = stat(path.c_str(), &viaPath) == 0;
    if (!pathExists && errno != ENOENT) {
        error = Failure("cannot reach", path, errno);
        return false;
    }
    exists = stat(target.c_str(), &old) == 0;
    if (pathExists != exists || (exists && (viaPath.st_dev != old.st_dev || viaPath.st_ino != old.st_ino))) {
        error = "cannot write " + path + ": the link leads to no file that can be replaced";
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        error = "cannot write " + path + ": not a regular file";
        return false;
    }
    // A rename could replace a file its owner made read-only; it is not.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        error = Failure("cannot write", target, errno);
        return false;
    }
    return true;
}

// A hidden name beside the target; the name is tried afresh when taken.
std::string TemporaryName(const fs::path& target, unsigned attempt)
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned long long salt =
        static_cast<unsigned long long>(ticks) ^ (static_cast<unsigned long long>(getpid()) << 20) ^ attempt;
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08llx", salt & 0xFFFFFFFFull);
    // Appended piece by piece: g++ 12 at -O3 warns -Wrestrict falsely on
    // "." + std::string(...) (GCC bug 105329).
    std::string name(1, '.');
    name += target.filename().string();
    name += ".tmp";
    name += suffix;
    return target.has_parent_path() ? (target.parent_path() / name).string() : name;
}

// The temporary file: closed and removed unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
    {
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            path_ = TemporaryName(target, attempt);
            fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            reason_ = errno;
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            close(fd_);
        if (!renamed_ && reason_ == 0)
            unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_; }
    int OpenError() const { return reason_; }
    const std::string& Path() const { return path_; }
    // The descriptor is gone after close(2), whatever its result.
    void Closed() { fd_ = -1; }
    void Renamed() { renamed_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    int reason_ = 0;
    bool renamed_ = false;
};

bool WriteAll(const FileCalls& calls, int fd, std::string_view content, int& reason)
{
    while (!content.empty()) {
        const ssize_t n = calls.Write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing is a full disk that gave no reason.
            reason = n < 0 ? errno : ENOSPC;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; the new content is in place already,
// so a failure here is not reported.
void SyncFolder(const fs::path& target)
{
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

ssize_t FileCalls::Write(int fd, const char* data, std::size_t size) const
{
    return write(fd, data, size);
}

int FileCalls::Sync(int fd) const
{
    return fsync(fd);
}

int FileCalls::Close(int fd) const
{
    return close(fd);
}

int FileCalls::Rename(const char* from, const char* to) const
{
    return rename(from, to);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         const FileCalls& calls)
{
    std::string target;
    struct stat old = {};
    bool exists = false;
    if (!FollowLinks(path, target, error) || !CheckTarget(path, target, old, exists, error))
        return false;
    TemporaryFile file(target);
    if (file.Fd() < 0) {
        error = Failure("cannot create", file.Path(), file.OpenError());
        return false;
    }
    if (exists && fchmod(file.Fd(), old.st_mode & 07777) != 0) {
        error = Failure("cannot set the permissions of", file.Path(), errno);
        return false;
    }
    int reason = 0;
    if (!WriteAll(calls, file.Fd(), content, reason)) {
        error = Failure("cannot write", file.Path(), reason);
        return false;
    }
    if (calls.Sync(file.Fd()) != 0) {
        error = Failure("cannot flush", file.Path(), errno);
        return false;
    }
    const int closed = calls.Close(file.Fd());
    file.Closed();
    if (closed != 0) {
        error = Failure("cannot close", file.Path(), errno);
        return false;
    }
    if (calls.Rename(file.Path().c_str(), target.c_str()) != 0) {
        error = Failure("cannot replace", target, errno);
        return false;
    }
    file.Renamed();
    SyncFolder(target);
    return true;
}
