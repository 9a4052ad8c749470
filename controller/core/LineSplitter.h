// Cuts a byte stream into G-code lines as it arrives: lines end at CR, LF
// or CR LF, a break at the very end adds no line, empty lines inside stay,
// and every other byte (NUL included) is part of its line.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

class LineSplitter {
public:
    // Hands each line that data completes to onLine; a line cut off by the
    // end of data waits for the next Feed or for Finish.
    template <class OnLine>
    void Feed(std::string_view data, OnLine&& onLine);
    // The last line when the stream does not end with a break.
    template <class OnLine>
    void Finish(OnLine&& onLine);

private:
    std::string partial_;
    // The previous data ended with CR; an LF first in the next is its pair.
    bool skipLf_ = false;
};

template <class OnLine>
void LineSplitter::Feed(std::string_view data, OnLine&& onLine)
{
    const char* base = data.data();
    const std::size_t size = data.size();
    if (size == 0)
        return;
    std::size_t i = 0;
    if (skipLf_) {
        skipLf_ = false;
        if (base[0] == '\n')
            i = 1;
    }
    // Next CR and next LF from the scan position (size when none), each
    // searched again only once the scan has passed it.
    auto next = [&](char c, std::size_t from) {
        const void* at = std::memchr(base + from, c, size - from);
        return at == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(at) - base);
    };
    std::size_t nextCr = next('\r', i);
    std::size_t nextLf = next('\n', i);
    while (i < size) {
        if (nextCr < i)
            nextCr = next('\r', i);
        if (nextLf < i)
            nextLf = next('\n', i);
        const std::size_t end = nextCr < nextLf ? nextCr : nextLf;
        if (end == size) {
            partial_.append(base + i, size - i);
            return;
        }
        if (partial_.empty()) {
            onLine(std::string_view(base + i, end - i));
        } else {
            partial_.append(base + i, end - i);
            onLine(std::string_view(partial_));
            partial_.clear();
        }
        i = end + 1;
        if (base[end] == '\r') {
            if (i < size && base[i] == '\n')
                ++i;
            else if (i == size)
                skipLf_ = true;
        }
    }
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& onLine)
{
    if (!partial_.empty())
        onLine(std::string_view(partial_));
    partial_.clear();
    skipLf_ = false;
}
