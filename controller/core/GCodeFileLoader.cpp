// Reads a file in blocks through the line splitter into the listing, so a
// large file costs one copy of its text.
#include "GCodeFileLoader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BlockSize = 1 << 20;

} // namespace

bool ReadBlocks(int fd, const std::function<bool(std::string_view block)>& onBlock, int& error)
{
    const auto buffer = std::make_unique_for_overwrite<char[]>(BlockSize);
    for (;;) {
        const ssize_t got = read(fd, buffer.get(), BlockSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            return false;
        }
        if (got == 0 || !onBlock(std::string_view(buffer.get(), static_cast<std::size_t>(got))))
            return true;
    }
}

bool LoadGCodeFromDescriptor(int fd, const std::string& name, LineStore& lines, std::string& error)
{
    lines.Clear();
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        lines.Reserve(0, static_cast<std::size_t>(info.st_size));
    LineSplitter splitter;
    const auto append = [&lines](std::string_view line) { lines.Append(line); };
    const auto feed = [&](std::string_view block) {
        splitter.Feed(block, append);
        return true;
    };
    int reason = 0;
    if (!ReadBlocks(fd, feed, reason)) {
        lines.Clear();
        error = "Cannot read " + name + ": " + std::strerror(reason);
        return false;
    }
    splitter.Finish(append);
    return true;
}

bool LoadGCodeFile(const std::string& path, LineStore& lines, std::string& error)
{
    lines.Clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "Cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = LoadGCodeFromDescriptor(fd, path, lines, error);
    close(fd);
    return ok;
}
