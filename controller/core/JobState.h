// The job state file, vx7job.state beside the settings file in use: which
// job runs, from which file and settings, how far the device has
// confirmed it, and what its translation needs to go on from there after a
// power cut or a crash. Written whole and atomically; a last line holds
// the SHA-256 of the lines before it, so a damaged file is told from a
// good one and never trusted.
#pragma once

#include "CoordinateSystems.h"
#include "FileFingerprint.h"
#include "JobModal.h"
#include "TranslateJob.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

enum class JobPhase : std::uint8_t { Running, Paused, Stopped, Finished };

struct JobState {
    std::string JobPath;
    FileFingerprint Job;
    std::string SettingsPath;
    JobPhase Phase = JobPhase::Running;
    // The last G-code line the device confirmed, 0-based; -1 before any.
    std::int32_t ConfirmedLine = -1;
    // Where the job's moves began, in steps: its translation's start.
    JobStartSteps Origin{};
    // Per axis: the counters were machine coordinates (the machine homed).
    std::array<bool, 3> ReferenceKnown{};
    // What the translation began with.
    JobModal StartModal;
    CoordinateSystems StartCoordinates;
    // The modal state, coordinate systems and tool position, in steps,
    // where the confirmed line begins.
    JobModal LineModal;
    CoordinateSystems LineCoordinates;
    JobStartSteps LinePosition{};
    // Wall-clock time of the writing, for the user: "2026-12-18 10:55:47".
    std::string Written;

    bool operator==(const JobState&) const = default;
};

// vx7job.state in the folder of the settings file.
std::string JobStatePath(const std::string& settingsPath);

std::string JobStateText(const JobState& state);
// Nothing, with what is wrong in error, for a text JobStateText did not
// make or one changed since.
std::optional<JobState> ParseJobState(std::string_view text, std::string& error);

// False with the reason in error; the file before stays as it was.
bool WriteJobState(const std::string& path, const JobState& state, std::string& error);

struct JobStateRead {
    enum class Kind { Missing, Damaged, Read } Outcome = Kind::Missing;
    JobState State;
    // Why it is damaged or unreadable.
    std::string Error;
};
JobStateRead ReadJobState(const std::string& path);
