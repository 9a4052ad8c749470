// Command-line parsing of vx7cli: global options before the command,
// command flags anywhere after it, "--" ends the flags.
#include "CliArguments.h"

#include "ConversionError.h"
#include "StrictNumber.h"

#include <charconv>

namespace {

bool IsFlag(const std::string& word)
{
    return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

template <typename Convert>
auto Converted(const std::string& text, Convert convert)
{
    try {
        return convert(text);
    } catch (const ConversionError& error) {
        throw UsageError(error.what());
    }
}

const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& i)
{
    if (i + 1 >= args.size())
        throw UsageError(args[i] + " needs a value");
    return args[++i];
}

std::uint32_t NumberFrom(std::uint32_t least, const std::string& option, const std::string& text)
{
    const std::string refusal = option + " takes a number from " + std::to_string(least);
    if (!text.empty() && text[0] == '-')
        throw UsageError(refusal);
    const std::uint32_t value = ArgUInt32(text);
    if (value < least)
        throw UsageError(refusal);
    return value;
}

} // namespace

std::int32_t ArgInt32(const std::string& text)
{
    return Converted(text, [](const std::string& t) { return StrictDecimalInt32(t); });
}

std::uint32_t ArgUInt32(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (!text.empty() && text[0] != '-' && text[0] != '+' && ec == std::errc() && ptr == end
        && value <= 0xFFFFFFFFULL)
        return static_cast<std::uint32_t>(value);
    return static_cast<std::uint32_t>(ArgInt32(text));
}

std::uint32_t ArgHex32(const std::string& text)
{
    return Converted(text, [](const std::string& t) { return StrictHexUInt32(t); });
}

bool TakeCommonOption(const std::vector<std::string>& args, std::size_t& i, std::vector<std::string>& connection,
                      std::string& settingsPath)
{
    const std::string& word = args[i];
    if (word == "--settings") {
        if (i + 1 == args.size() || !settingsPath.empty())
            throw UsageError("--settings needs one file");
        settingsPath = args[++i];
        return true;
    }
    const bool takesValue = word == "--port" || word == "--device" || word == "--baud" || word == "--timeout";
    if (!takesValue && word != "--help")
        return false;
    connection.push_back(word);
    if (takesValue && i + 1 < args.size())
        connection.push_back(args[++i]);
    return true;
}

CliInvocation ParseInvocation(const std::vector<std::string>& args)
{
    CliInvocation invocation;
    std::size_t i = 0;
    for (; i < args.size() && IsFlag(args[i]); ++i) {
        const std::string& option = args[i];
        if (option == "--help")
            invocation.help = true;
        else if (option == "--port")
            invocation.portNumber = ArgInt32(OptionValue(args, i));
        else if (option == "--device")
            invocation.devicePath = OptionValue(args, i);
        else if (option == "--baud")
            invocation.baud = NumberFrom(0, option, OptionValue(args, i));
        // A read timeout of 0 gives up before any reply can come.
        else if (option == "--timeout")
            invocation.timeoutMs = NumberFrom(1, option, OptionValue(args, i));
        else
            throw UsageError("unknown option " + option);
    }
    if (invocation.portNumber && invocation.devicePath)
        throw UsageError("--port and --device exclude each other");
    if (invocation.portNumber && *invocation.portNumber < 1)
        throw UsageError("--port takes a number from 1");
    if (i < args.size())
        invocation.command = args[i++];
    bool flagsEnded = false;
    for (; i < args.size(); ++i) {
        if (!flagsEnded && args[i] == "--")
            flagsEnded = true;
        else if (!flagsEnded && IsFlag(args[i]))
            invocation.flags.insert(args[i]);
        else
            invocation.arguments.push_back(args[i]);
    }
    if (invocation.flags.erase("--help"))
        invocation.help = true;
    return invocation;
}
