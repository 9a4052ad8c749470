// SimpleIni keeps key order, foreign sections and comments on rewrite.
#include "SettingsFile.h"

// Settings are plain 8-bit text; no UTF conversion wanted.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

struct SettingsFile::Impl {
    Impl() { ini.SetSpaces(false); } // Key=Value, as the file has always been written
    CSimpleIniA ini{false, false, false};
};

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {}

SettingsFile::~SettingsFile() = default;

bool SettingsFile::Load()
{
    impl_->ini.Reset();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec))
        return true;
    if (impl_->ini.LoadFile(path_.c_str()) < 0) {
        impl_->ini.Reset();
        return false;
    }
    return true;
}

bool SettingsFile::Save()
{
    return impl_->ini.SaveFile(path_.c_str(), false) >= 0;
}

std::optional<std::string> SettingsFile::Get(const std::string& section, const std::string& key) const
{
    const char* value = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

void SettingsFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
}

std::map<int, std::string> SettingsFile::Ports() const
{
    std::map<int, std::string> ports;
    CSimpleIniA::TNamesDepend keys;
    impl_->ini.GetAllKeys("Ports", keys);
    for (const auto& entry : keys) {
        std::string_view key = entry.pItem;
        if (key.size() < 4 || key.substr(0, 3) != "COM")
            continue;
        int number = 0;
        auto [end, ec] = std::from_chars(key.data() + 3, key.data() + key.size(), number);
        if (ec != std::errc() || end != key.data() + key.size() || number < 1)
            continue;
        const char* path = impl_->ini.GetValue("Ports", entry.pItem, "");
        if (*path != '\0')
            ports[number] = path;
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
