// Command-line options of vx7sim.
#include "SimOptionsParser.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace {
std::optional<std::int64_t> ToInteger(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    return value;
}

bool ToCount(const std::string& text, std::uint32_t& out, std::uint32_t minimum)
{
    auto value = ToInteger(text);
    if (!value || *value < minimum || *value > std::numeric_limits<std::uint32_t>::max())
        return false;
    out = static_cast<std::uint32_t>(*value);
    return true;
}

std::optional<std::int32_t> ToPosition(const std::string& text)
{
    auto value = ToInteger(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

bool ToLimit(const std::string& text, std::optional<TravelLimit>& out)
{
    std::size_t colon = text.find(':', 1); // a leading '-' belongs to MIN
    if (colon == std::string::npos)
        return false;
    auto low = ToPosition(text.substr(0, colon));
    auto high = ToPosition(text.substr(colon + 1));
    if (!low || !high || *low >= *high)
        return false;
    out = TravelLimit{*low, *high};
    return true;
}

std::optional<int> ToAxis(char letter)
{
    for (int axis = 0; axis < AxisCount; ++axis)
        if (std::tolower(static_cast<unsigned char>(letter)) == AxisLetters[axis])
            return axis;
    return std::nullopt;
}

// "RX" .. "LU", either case.
std::optional<SwitchInput> ToInput(const std::string& text)
{
    if (text.size() != 2)
        return std::nullopt;
    char side = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    auto axis = ToAxis(text[1]);
    if (!axis || (side != 'r' && side != 'l'))
        return std::nullopt;
    return SwitchInput{*axis, side == 'r'};
}

// AXIS:POSITION:INPUT, as in "Z:-1200:LZ".
bool ToPlate(const std::string& text, std::vector<TouchPlate>& plates)
{
    std::size_t first = text.find(':'), last = text.rfind(':');
    if (first != 1 || last == first)
        return false;
    auto axis = ToAxis(text[0]);
    auto position = ToPosition(text.substr(first + 1, last - first - 1));
    auto input = ToInput(text.substr(last + 1));
    if (!axis || !position || !input)
        return false;
    plates.push_back({*axis, *position, *input});
    return true;
}

// from_chars reads "." whatever the locale says.
bool ToScale(const std::string& text, double& out)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0)
        return false;
    out = value;
    return true;
}

using Setter = std::function<bool(const std::string&, SimOptions&)>;

struct SimOption {
    std::string_view Name;
    Setter Set;
};

const std::vector<SimOption>& OptionTable()
{
    auto count = [](std::uint32_t FaultOptions::*field, std::uint32_t minimum) {
        return [field, minimum](const std::string& v, SimOptions& o) { return ToCount(v, o.Faults.*field, minimum); };
    };
    auto limit = [](int axis) {
        return [axis](const std::string& v, SimOptions& o) { return ToLimit(v, o.Limits[axis]); };
    };
    static const std::vector<SimOption> table = {
        {"--link", [](const std::string& v, SimOptions& o) { o.LinkPath = v; return !v.empty(); }},
        {"--log", [](const std::string& v, SimOptions& o) { o.LogPath = v; return !v.empty(); }},
        {"--fifo",
         [](const std::string& v, SimOptions& o) {
             std::uint32_t depth = 0;
             bool ok = ToCount(v, depth, 1) && depth <= 100000;
             o.FifoDepth = depth;
             return ok;
         }},
        {"--time-scale", [](const std::string& v, SimOptions& o) { return ToScale(v, o.TimeScale); }},
        {"--baud", [](const std::string& v, SimOptions& o) { return ToCount(v, o.Baud, 1); }},
        {"--limit-x", limit(0)},
        {"--limit-y", limit(1)},
        {"--limit-z", limit(2)},
        {"--limit-u", limit(3)},
        {"--switches-stop",
         [](const std::string& v, SimOptions& o) {
             o.SwitchesStop = v == "yes";
             return v == "yes" || v == "no";
         }},
        {"--plate", [](const std::string& v, SimOptions& o) { return ToPlate(v, o.Plates); }},
        {"--error-at-line",
         [](const std::string& v, SimOptions& o) {
             auto line = ToInteger(v);
             if (!line || *line < 0 || *line > std::numeric_limits<std::int32_t>::max())
                 return false;
             o.ErrorAtLine = static_cast<std::int32_t>(*line);
             return true;
         }},
        {"--drop-every", count(&FaultOptions::DropEvery, 1)},
        {"--garble-every", count(&FaultOptions::GarbleEvery, 1)},
        {"--late-ms", count(&FaultOptions::LateMs, 1)},
        {"--late-every", count(&FaultOptions::LateEvery, 1)},
        {"--silent-after", count(&FaultOptions::SilentAfter, 1)},
        {"--close-after", count(&FaultOptions::CloseAfter, 1)},
    };
    return table;
}
} // namespace

ParsedOptions ParseSimOptions(const std::vector<std::string>& args)
{
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            parsed.Help = true;
            continue;
        }
        const SimOption* option = nullptr;
        for (const SimOption& candidate : OptionTable())
            if (candidate.Name == args[i])
                option = &candidate;
        if (!option) {
            parsed.Error = "unknown option '" + args[i] + "'";
            return parsed;
        }
        if (i + 1 >= args.size()) {
            parsed.Error = "option " + args[i] + " needs a value";
            return parsed;
        }
        if (!option->Set(args[i + 1], parsed.Options)) {
            parsed.Error = "bad value '" + args[i + 1] + "' for " + args[i];
            return parsed;
        }
        ++i;
    }
    return parsed;
}

const char* SimUsage()
{
    return "usage: vx7sim [options]\n"
           "Simulated VX7 on a pseudo-terminal; prints the device path on the first line of stdout.\n"
           "  --link PATH          symbolic link to the device path (replaced if stale, removed on exit)\n"
           "  --fifo N             FIFO depth (default 64)\n"
           "  --time-scale X       run motion and delays X times faster than real time\n"
           "  --baud B             pace every byte both ways at 10 bits per byte\n"
           "  --limit-x MIN:MAX    travel limits in physical steps (also --limit-y, --limit-z, --limit-u)\n"
           "  --plate A:POS:INPUT  touch plate: INPUT (RX..LU) closes while axis A is at or below POS\n"
           "  --switches-stop yes|no\n"
           "                       whether a move stops on a limit or plate it would pass (default yes)\n"
           "  --error-at-line N    raise the error bit when line N starts executing\n"
           "  --drop-every N       execute every Nth command but send no reply\n"
           "  --garble-every N     corrupt the reply to every Nth command\n"
           "  --late-ms MS         hold replies back MS milliseconds ...\n"
           "  --late-every N       ... on every Nth command (default 1)\n"
           "  --silent-after N     ignore every command after the Nth\n"
           "  --close-after N      close the line after answering the Nth command, then exit\n"
           "  --log FILE           write every request and reply with a timestamp\n";
}
