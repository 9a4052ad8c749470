// The job state file's text: one "Key=Value" a line in a fixed order, then
// the SHA-256 of everything before that last line.
#include "JobState.h"

#include "AtomicFileWrite.h"
#include "CoordinateSettings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr const char* Heading = "# vx7job.state: the job that ran last, to resume it after a power cut or a crash.";
constexpr const char* CheckKey = "Check";
constexpr std::array<const char*, 4> PhaseNames = {"running", "paused", "stopped", "finished"};
constexpr const char* Keys[] = {"Version",          "Job",        "Size",       "Sha256",
                                "Settings",         "Phase",      "Line",       "Origin",
                                "Reference",        "StartModal", "StartWords", "StartVmax",
                                "StartCoordinates", "LineModal",  "LineWords",  "LineVmax",
                                "LineCoordinates",  "Position",   "Written"};
constexpr std::size_t KeyCount = std::size(Keys);

std::vector<std::string_view> Split(std::string_view text, char mark)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(mark);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

template <class Number>
bool ReadNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool ReadTriple(std::string_view text, std::array<std::int32_t, 3>& steps)
{
    const std::optional<AxisSteps> read = StepsFromText(text);
    if (read)
        steps = *read;
    return read.has_value();
}

// "active set suspended", the nine fixtures, the shift, G28's and G30's.
std::string CoordinatesText(const CoordinateSystems& systems)
{
    std::string text = std::to_string(systems.Active) + ' ' + std::to_string(systems.FixtureSet) + ' ' +
                       (systems.ShiftSuspended ? '1' : '0');
    for (const AxisSteps& fixture : systems.Fixture)
        text += ' ' + StepsText(fixture);
    text += ' ' + StepsText(systems.Shift);
    for (const AxisSteps& stored : systems.Stored)
        text += ' ' + StepsText(stored);
    return text;
}

bool ReadCoordinates(std::string_view text, CoordinateSystems& systems)
{
    const std::vector<std::string_view> parts = Split(text, ' ');
    if (parts.size() != 3 + CoordinateSystems::FixtureCount + 3)
        return false;
    unsigned active = 0, set = 0;
    if (!ReadNumber(parts[0], active) || active >= CoordinateSystems::FixtureCount || !ReadNumber(parts[1], set) ||
        set >= 1u << CoordinateSystems::FixtureCount || (parts[2] != "0" && parts[2] != "1"))
        return false;
    systems.Active = static_cast<std::uint8_t>(active);
    systems.FixtureSet = static_cast<std::uint16_t>(set);
    systems.ShiftSuspended = parts[2] == "1";
    std::size_t at = 3;
    for (AxisSteps& fixture : systems.Fixture)
        if (!ReadTriple(parts[at++], fixture))
            return false;
    return ReadTriple(parts[at], systems.Shift) && ReadTriple(parts[at + 1], systems.Stored[0]) &&
           ReadTriple(parts[at + 2], systems.Stored[1]);
}

std::string ReferenceText(const std::array<bool, 3>& known)
{
    std::string text;
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (known[axis])
            text += static_cast<char>('X' + axis);
    return text.empty() ? "-" : text;
}

bool ReadReference(std::string_view text, std::array<bool, 3>& known)
{
    if (text == "-")
        return true;
    char last = 'W';
    for (const char letter : text) {
        if (letter <= last || letter > 'Z')
            return false;
        known[static_cast<std::size_t>(letter - 'X')] = true;
        last = letter;
    }
    return !text.empty();
}

std::vector<std::string> Values(const JobState& state)
{
    return {"1",
            state.JobPath,
            std::to_string(state.Job.Size),
            state.Job.Sha256,
            state.SettingsPath,
            PhaseNames[static_cast<std::size_t>(state.Phase)],
            std::to_string(std::int64_t{state.ConfirmedLine} + 1),
            StepsText(state.Origin),
            ReferenceText(state.ReferenceKnown),
            ModalCodesText(state.StartModal),
            ModalWordsText(state.StartModal),
            std::to_string(state.StartModal.Vmax),
            CoordinatesText(state.StartCoordinates),
            ModalCodesText(state.LineModal),
            ModalWordsText(state.LineModal),
            std::to_string(state.LineModal.Vmax),
            CoordinatesText(state.LineCoordinates),
            StepsText(state.LinePosition),
            state.Written};
}

// The values in key order into `state`; the first that does not read.
std::optional<std::string> ReadValues(const std::vector<std::string_view>& values, JobState& state)
{
    std::size_t line = 0;
    const auto bad = [&](std::size_t key) {
        return std::optional<std::string>(std::string(Keys[key]) + " is damaged");
    };
    if (values[0] != "1")
        return "Version " + std::string(values[0]) + " is not known";
    state.JobPath = values[1];
    if (state.JobPath.empty())
        return bad(1);
    if (!ReadNumber(values[2], state.Job.Size))
        return bad(2);
    state.Job.Sha256 = values[3];
    if (state.Job.Sha256.size() != 64)
        return bad(3);
    state.SettingsPath = values[4];
    std::size_t phase = 0;
    while (phase < PhaseNames.size() && values[5] != PhaseNames[phase])
        ++phase;
    if (phase == PhaseNames.size())
        return bad(5);
    state.Phase = static_cast<JobPhase>(phase);
    if (!ReadNumber(values[6], line) || line > static_cast<std::size_t>(INT32_MAX))
        return bad(6);
    state.ConfirmedLine = static_cast<std::int32_t>(line) - 1;
    if (!ReadTriple(values[7], state.Origin))
        return bad(7);
    if (!ReadReference(values[8], state.ReferenceKnown))
        return bad(8);
    std::optional<JobModal> start = ParseModal(values[9], values[10]);
    if (!start)
        return bad(9);
    state.StartModal = std::move(*start);
    if (!ReadNumber(values[11], state.StartModal.Vmax))
        return bad(11);
    if (!ReadCoordinates(values[12], state.StartCoordinates))
        return bad(12);
    std::optional<JobModal> atLine = ParseModal(values[13], values[14]);
    if (!atLine)
        return bad(13);
    state.LineModal = std::move(*atLine);
    if (!ReadNumber(values[15], state.LineModal.Vmax))
        return bad(15);
    if (!ReadCoordinates(values[16], state.LineCoordinates))
        return bad(16);
    if (!ReadTriple(values[17], state.LinePosition))
        return bad(17);
    state.Written = values[18];
    return std::nullopt;
}

} // namespace

std::string JobStatePath(const std::string& settingsPath)
{
    return (std::filesystem::path(settingsPath).parent_path() / "vx7job.state").string();
}

std::string JobStateText(const JobState& state)
{
    std::string text = std::string(Heading) + '\n';
    const std::vector<std::string> values = Values(state);
    for (std::size_t k = 0; k < KeyCount; ++k)
        text += std::string(Keys[k]) + '=' + values[k] + '\n';
    return text + CheckKey + '=' + Sha256Hex(text) + '\n';
}

std::optional<JobState> ParseJobState(std::string_view text, std::string& error)
{
    const std::size_t checkAt = text.rfind(std::string("\n") + CheckKey + '=');
    if (checkAt == std::string_view::npos) {
        error = "it has no check line: it was cut short";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, checkAt + 1);
    std::string_view check = text.substr(checkAt + 2 + std::string_view(CheckKey).size());
    if (!check.empty() && check.back() == '\n')
        check.remove_suffix(1);
    if (check != Sha256Hex(body)) {
        error = "its check does not match its content: it was changed or damaged";
        return std::nullopt;
    }
    std::vector<std::string_view> lines = Split(body.substr(0, body.size() - 1), '\n');
    if (lines.size() != KeyCount + 1 || lines[0] != Heading) {
        error = "its lines are not those of a job state";
        return std::nullopt;
    }
    std::vector<std::string_view> values;
    for (std::size_t k = 0; k < KeyCount; ++k) {
        const std::string_view line = lines[k + 1];
        const std::string key = std::string(Keys[k]) + '=';
        if (line.substr(0, key.size()) != key) {
            error = "line " + std::to_string(k + 2) + " is not " + key;
            return std::nullopt;
        }
        values.push_back(line.substr(key.size()));
    }
    JobState state;
    if (const std::optional<std::string> fault = ReadValues(values, state)) {
        error = *fault;
        return std::nullopt;
    }
    return state;
}

bool WriteJobState(const std::string& path, const JobState& state, std::string& error)
{
    for (const std::string* name : {&state.JobPath, &state.SettingsPath, &state.Written})
        if (name->find_first_of("\r\n") != std::string::npos) {
            error = "a name holds a line break: " + *name;
            return false;
        }
    return WriteFileAtomically(path, JobStateText(state), error);
}

JobStateRead ReadJobState(const std::string& path)
{
    JobStateRead read;
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return read;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    read.Outcome = JobStateRead::Kind::Damaged;
    if (!file) {
        read.Error = "cannot read " + path;
        return read;
    }
    if (std::optional<JobState> state = ParseJobState(text.str(), read.Error)) {
        read.State = std::move(*state);
        read.Outcome = JobStateRead::Kind::Read;
    }
    return read;
}
