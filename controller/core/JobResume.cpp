#include "JobResume.h"

#include "DecimalText.h"
#include "JobLineTracker.h"

#include <filesystem>

namespace {

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

std::string Coordinate(std::int32_t steps, double unitsPerStep, char decimalSep)
{
    return FixedText(static_cast<double>(steps) * unitsPerStep, 3, decimalSep);
}

} // namespace

std::string ResumeRefusal(const JobStateRead& read, const std::string& statePath, const std::string& settingsPath)
{
    switch (read.Outcome) {
    case JobStateRead::Kind::Missing:
        return "There is no job to resume: " + statePath + " does not exist.";
    case JobStateRead::Kind::Damaged:
        return "The job state " + statePath + " is damaged and was not used: " + read.Error + ".";
    case JobStateRead::Kind::Read:
        break;
    }
    const JobState& state = read.State;
    if (state.Phase == JobPhase::Finished)
        return "The last job, " + state.JobPath + ", finished: there is nothing to resume.";
    if (!SameFile(state.SettingsPath, settingsPath))
        return "The last job ran with the settings " + state.SettingsPath + ", not with " + settingsPath + ".";
    std::string error;
    const std::optional<FileFingerprint> now = FingerprintFile(state.JobPath, error);
    if (!now)
        return "The job file is missing or unreadable (" + error + "): the job cannot be resumed.";
    if (*now != state.Job)
        return "The job file " + state.JobPath + " has changed since the job ran: it cannot be resumed.";
    return {};
}

std::string ReferenceRefusal(const JobState& state, const std::array<bool, 3>& knownNow)
{
    std::string axes;
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (state.ReferenceKnown[axis] && !knownNow[axis])
            axes += (axes.empty() ? "" : ", ") + std::string(1, static_cast<char>('X' + axis));
    if (axes.empty())
        return {};
    return "The job ran on a homed machine, but " + axes + (axes.size() > 1 ? " have" : " has") +
           " no reference now: home the machine first, so that the job goes on where it was.";
}

std::size_t ResumeLine(const JobState& state)
{
    return static_cast<std::size_t>(std::max(state.ConfirmedLine, 0));
}

void RestoreJobStart(TGCodeParam& param, const JobState& state)
{
    RestoreModal(param, state.StartModal);
    param.Coordinates = state.StartCoordinates;
}

std::string ResumeMismatch(const JobState& state, const TGCodeParam& start, char decimalSep, const LineStore& gcode)
{
    JobLineTracker tracker(start, decimalSep, gcode, state.Origin);
    if (!tracker.AdvanceTo(ResumeLine(state)))
        return "the job no longer translates up to its line";
    if (tracker.Position() != state.LinePosition)
        return "the tool would stand elsewhere at its line (did the settings' step length change?)";
    if (tracker.Modal() != state.LineModal)
        return "its modal state at its line differs";
    if (tracker.Coordinates() != state.LineCoordinates)
        return "its work offsets at its line differ";
    return {};
}

std::string ResumeSummary(const JobState& state, const LineStore& gcode, double unitsPerStep, bool inch,
                          char decimalSep)
{
    const std::size_t line = ResumeLine(state);
    std::string text = "Job: " + state.JobPath + "\n";
    const char* how = state.Phase == JobPhase::Paused    ? "paused"
                      : state.Phase == JobPhase::Stopped ? "stopped"
                                                         : "was cut off";
    text += "It " + std::string(how) + " at line " + std::to_string(line + 1) + " (state of " + state.Written + ")";
    if (line < gcode.Count())
        text += ": " + std::string(gcode.Line(line));
    const JobStartSteps& at = state.LinePosition;
    text += "\nThe tool stood at X " + Coordinate(at[0], unitsPerStep, decimalSep) + " Y " +
            Coordinate(at[1], unitsPerStep, decimalSep) + " Z " + Coordinate(at[2], unitsPerStep, decimalSep) +
            " (machine coordinates, " + (inch ? "inch" : "mm") + ")";
    const std::string words = ModalWordsText(state.LineModal);
    text += "\nModal state: " + ModalCodesText(state.LineModal) + ' ' +
            std::string(FixtureName(state.LineCoordinates.Active)) + (words.empty() ? "" : " " + words);
    if (state.ReferenceKnown == std::array<bool, 3>{})
        text += "\nThe job ran without a machine reference: it goes on in the device's counters as they are. "
                "Resume it only if the device kept its power and nothing moved the machine by hand.";
    return text;
}
