#include "FileFingerprint.h"

#include <nettle/sha2.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 15];
    }
    return text;
}

std::string Digest(sha256_ctx& context)
{
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return Hex(digest.data(), digest.size());
}

} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return Digest(context);
}

std::optional<FileFingerprint> FingerprintFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    sha256_ctx context;
    sha256_init(&context);
    FileFingerprint fingerprint;
    std::vector<char> buffer(1 << 16);
    while (file) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        sha256_update(&context, got, reinterpret_cast<const std::uint8_t*>(buffer.data()));
        fingerprint.Size += got;
    }
    if (file.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    fingerprint.Sha256 = Digest(context);
    return fingerprint;
}
