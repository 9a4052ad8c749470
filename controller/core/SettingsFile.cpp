// The file's bytes go through IniText; saving goes through WriteFileAtomically.
#include "SettingsFile.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Far above any settings file; keeps a link to an endless device from
// reading forever and a file of empty lines from filling the memory.
constexpr std::size_t MaxFileSize = 1 << 20;

enum class ReadResult { Read, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& text)
{
    // No blocking open of a FIFO, no controlling terminal from a device.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat status = {};
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    char block[65536];
    while (ok) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(block, static_cast<std::size_t>(n));
        ok = text.size() <= MaxFileSize;
    }
    close(fd);
    return ok ? ReadResult::Read : ReadResult::Failed;
}

// "COMn" with n >= 1, any case.
std::optional<int> PortNumber(std::string_view key)
{
    if (key.size() < 4 || !IniNamesMatch(key.substr(0, 3), "COM"))
        return std::nullopt;
    int number = 0;
    const auto [end, ec] = std::from_chars(key.data() + 3, key.data() + key.size(), number);
    if (ec != std::errc() || end != key.data() + key.size() || number < 1)
        return std::nullopt;
    return number;
}

} // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

bool SettingsFile::Load()
{
    std::string text;
    const ReadResult result = ReadWholeFile(path_, text);
    loaded_ = result != ReadResult::Failed;
    text_ = IniText(loaded_ ? text : std::string());
    return loaded_;
}

bool SettingsFile::Save(const FileCalls& calls)
{
    if (!loaded_)
        return false;
    std::string error;
    return WriteFileAtomically(path_, text_.Text(), error, calls);
}

std::optional<std::string> SettingsFile::Get(const std::string& section, const std::string& key) const
{
    const std::optional<std::string_view> value = text_.Get(section, key);
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

bool SettingsFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    return text_.Set(section, key, value);
}

std::vector<std::string> SettingsFile::GetList(const std::string& section, const std::string& prefix,
                                               int count) const
{
    std::vector<std::string> items;
    for (int n = 1; n <= count; ++n)
        if (const std::optional<std::string> item = Get(section, prefix + std::to_string(n)); item && !item->empty())
            items.push_back(*item);
    return items;
}

void SettingsFile::SetList(const std::string& section, const std::string& prefix, int count,
                           const std::vector<std::string>& items)
{
    for (int n = 1; n <= count; ++n) {
        const std::string key = prefix + std::to_string(n);
        if (static_cast<std::size_t>(n) <= items.size())
            Set(section, key, items[static_cast<std::size_t>(n - 1)]);
        else
            Remove(section, key);
    }
}

std::map<int, std::string> SettingsFile::Ports() const
{
    std::map<int, std::string> ports;
    // A port's first entry counts, as the first of equal keys does for Get,
    // even when it is empty.
    std::set<int> seen;
    for (const auto& [key, path] : text_.Entries("Ports")) {
        const std::optional<int> number = PortNumber(key);
        if (number && seen.insert(*number).second && !path.empty())
            ports.emplace(*number, path);
    }
    return ports;
}

std::string SettingsPathBesideProgram()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dir = ec ? std::filesystem::current_path() : exe.parent_path();
    return (dir / "vx7settings.ini").string();
}
