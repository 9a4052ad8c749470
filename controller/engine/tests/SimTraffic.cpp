// Traffic log reader and streaming checks of the engine tests.
#include "SimTraffic.h"

#include <algorithm>
#include <fstream>

std::vector<SimExchange> ReadTraffic(const std::string& logPath)
{
    std::vector<SimExchange> traffic;
    std::ifstream file(logPath);
    std::string line;
    while (std::getline(file, line)) {
        // "<timestamp> > request" or "<timestamp> < reply [note]"
        const auto space = line.find(' ');
        if (space == std::string::npos || space + 2 > line.size())
            continue;
        const char direction = line[space + 1];
        const std::string text = space + 3 <= line.size() ? line.substr(space + 3) : std::string();
        if (direction == '>')
            traffic.push_back({text, {}});
        else if (direction == '<' && !traffic.empty())
            traffic.back().reply = text.substr(0, text.find(" ["));
    }
    return traffic;
}

std::vector<std::vector<SimExchange>> SplitAtFifoResets(const std::vector<SimExchange>& traffic)
{
    std::vector<std::vector<SimExchange>> parts;
    for (const SimExchange& exchange : traffic) {
        if (exchange.request == "r")
            parts.emplace_back();
        if (!parts.empty())
            parts.back().push_back(exchange);
    }
    return parts;
}

std::string CheckStreaming(const std::vector<SimExchange>& job, const std::vector<std::string>& lines)
{
    if (job.empty() || job.front().request != "r")
        return "no FIFO reset before the job";
    std::size_t next = 0;
    for (std::size_t i = 1; i < job.size(); ++i) {
        const std::string& request = job[i].request;
        if (request == "g10" || request == "t" || request == "c")
            continue;
        if (next >= lines.size() || request != lines[next])
            return "unexpected line '" + request + "' at exchange " + std::to_string(i) + ", expected '" +
                   (next < lines.size() ? lines[next] : std::string("(none)")) + "'";
        if (i + 1 >= job.size() || job[i + 1].request != "g10")
            return "line '" + request + "' not followed by one status read";
        if (job[i].reply != "?:fifo_full;")
            ++next;
    }
    if (next != lines.size())
        return "only " + std::to_string(next) + " of " + std::to_string(lines.size()) + " lines accepted";
    return {};
}

int CountRequests(const std::vector<SimExchange>& traffic, const std::string& request)
{
    return static_cast<int>(std::count_if(traffic.begin(), traffic.end(),
                                          [&](const SimExchange& e) { return e.request == request; }));
}
