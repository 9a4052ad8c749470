// What tells a file's content from any other: its size and SHA-256. A job
// is resumed only from the very file that ran.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FileFingerprint {
    std::uint64_t Size = 0;
    // 64 lower-case hex digits.
    std::string Sha256;

    bool operator==(const FileFingerprint&) const = default;
};

std::string Sha256Hex(std::string_view bytes);
// Nothing, with the reason in error, when the file cannot be read.
std::optional<FileFingerprint> FingerprintFile(const std::string& path, std::string& error);
