// Splitting a request line into word and arguments.
#include "RequestLine.h"

#include "UnitVX7.h"

namespace {
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

RequestLine SplitRequest(std::string_view line)
{
    line = TrimReply(line);
    std::size_t end = 0;
    while (end < line.size() && line[end] != ':' && !IsBlank(line[end]))
        ++end;
    RequestLine request{line.substr(0, end), line.substr(end)};
    if (!request.Args.empty() && request.Args.front() == ':')
        request.Args.remove_prefix(1);
    return request;
}
