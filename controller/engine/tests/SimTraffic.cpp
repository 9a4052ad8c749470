// Traffic log reader and streaming checks of the engine tests.
#include "SimTraffic.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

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

namespace {

bool IsJobControl(const std::string& request)
{
    return request == "g10" || request == "t" || request == "c";
}

// The job's lines against the listing; `complete` also asks for every line
// and one status read after each.
std::string CheckLines(const std::vector<SimExchange>& job, const std::vector<std::string>& lines, bool complete)
{
    if (job.empty() || job.front().request != "r")
        return "no FIFO reset before the job";
    std::size_t next = 0;
    for (std::size_t i = 1; i < job.size(); ++i) {
        const std::string& request = job[i].request;
        if (IsJobControl(request))
            continue;
        if (next >= lines.size() || request != lines[next])
            return "unexpected line '" + request + "' at exchange " + std::to_string(i) + ", expected '" +
                   (next < lines.size() ? lines[next] : std::string("(none)")) + "'";
        if (complete && (i + 1 >= job.size() || job[i + 1].request != "g10"))
            return "line '" + request + "' not followed by one status read";
        if (job[i].reply != "?:fifo_full;")
            ++next;
    }
    if (complete && next != lines.size())
        return "only " + std::to_string(next) + " of " + std::to_string(lines.size()) + " lines accepted";
    return {};
}

} // namespace

std::string CheckStreaming(const std::vector<SimExchange>& job, const std::vector<std::string>& lines)
{
    return CheckLines(job, lines, true);
}

std::string CheckStreamedPrefix(const std::vector<SimExchange>& job, const std::vector<std::string>& lines)
{
    return CheckLines(job, lines, false);
}

std::optional<std::int32_t> ReportedLine(const SimExchange& exchange)
{
    const std::string prefix = "g10:";
    if (exchange.request != "g10" || exchange.reply.rfind(prefix, 0) != 0)
        return std::nullopt;
    const std::size_t first = exchange.reply.find(';');
    const std::size_t second = exchange.reply.find(';', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return std::nullopt;
    try {
        return std::stoi(exchange.reply.substr(first + 1, second - first - 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> LastReportedLine(const std::vector<SimExchange>& traffic, std::size_t count)
{
    for (std::size_t i = std::min(count, traffic.size()); i-- > 0;) {
        if (const auto line = ReportedLine(traffic[i]))
            return line;
    }
    return std::nullopt;
}

int CountRequests(const std::vector<SimExchange>& traffic, const std::string& request)
{
    return static_cast<int>(std::count_if(traffic.begin(), traffic.end(),
                                          [&](const SimExchange& e) { return e.request == request; }));
}
