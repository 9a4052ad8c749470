// The job's log lines, in the program's "label:..text" convention.
#include "JobMessages.h"

#include "JobProgress.h"

namespace {

constexpr std::string_view Label = "Job:..";

// The stop's M code, the first of its words: "M6" of "M6 T2".
std::string_view StopCode(std::string_view words)
{
    return words.substr(0, words.find(' '));
}

std::string AtLine(std::uint32_t line)
{
    return " at line " + std::to_string(static_cast<std::uint64_t>(line) + 1);
}

} // namespace

std::string JobEndText(const JobEndReason& reason)
{
    std::string text(Label);
    switch (reason.Kind) {
    case JobEndKind::Done:
        return text + "done, " + std::to_string(reason.GCodeLines) + (reason.GCodeLines == 1 ? " line" : " lines") +
               " in " + FormatElapsed(reason.ElapsedMs);
    case JobEndKind::Stopped:
        return text + "stopped" + AtLine(reason.Line);
    case JobEndKind::DeviceError:
        return text + "device error" + AtLine(reason.Line);
    case JobEndKind::ExchangeFailed:
        return text + ResultCodeText(reason.Result) + AtLine(reason.Line);
    case JobEndKind::EngineFailed:
        return text + "engine ended" + AtLine(reason.Line) + ": " + reason.Detail;
    }
    return text;
}

bool EndedByFault(const JobEndReason& reason)
{
    return reason.Kind == JobEndKind::DeviceError || reason.Kind == JobEndKind::ExchangeFailed ||
           reason.Kind == JobEndKind::EngineFailed;
}

std::string JobStopText(const ProgramStop& stop)
{
    std::string text = std::string(Label) + "paused" + AtLine(stop.Line) + ": " + stop.Words;
    const std::string_view request = StopRequest(stop.Words);
    if (!request.empty())
        text.append(", ").append(request);
    return text;
}

bool IsToolChange(const ProgramStop& stop)
{
    return StopCode(stop.Words) == "M6";
}

std::string_view StopRequest(std::string_view words)
{
    const std::string_view code = StopCode(words);
    if (code == "M6")
        return "change the tool";
    if (code == "M3")
        return "start the spindle clockwise";
    if (code == "M4")
        return "start the spindle counter-clockwise";
    if (code == "M5")
        return "switch the spindle off";
    return {};
}
