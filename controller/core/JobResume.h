// Resuming the job that the job state file names, after a power cut or a
// crash: whether it can be resumed, the translation it needs (the modal
// state and coordinate systems it began with, from its origin) and what
// the user is shown before it goes on. The move itself is a run from its
// confirmed line, with that run's approach.
#pragma once

#include "JobState.h"
#include "LineStore.h"

#include <array>
#include <cstddef>
#include <string>

// Why the job of `read` cannot be resumed with the settings file in use;
// empty when it can. The job file must be there, with the content that
// ran.
std::string ResumeRefusal(const JobStateRead& read, const std::string& statePath, const std::string& settingsPath);
// Why the machine cannot take the job up now: an axis that had its
// reference when the job ran must have it again. Empty when it can.
std::string ReferenceRefusal(const JobState& state, const std::array<bool, 3>& knownNow);

// The G-code line (0-based) the job goes on from: the one the device last
// confirmed, run again whole.
std::size_t ResumeLine(const JobState& state);
// `param` holds the settings in use; the job's start state goes over them.
void RestoreJobStart(TGCodeParam& param, const JobState& state);
// Empty when the job, translated from the restored start, stands at its
// resume line as the state says; otherwise what differs (the settings'
// step length changed, say).
std::string ResumeMismatch(const JobState& state, const TGCodeParam& start, char decimalSep, const LineStore& gcode);

// Several lines for the user: the job, the line and its text, where the
// tool was there (machine coordinates in the unit of unitsPerStep), the
// modal state, and a warning for a job that ran without a reference.
std::string ResumeSummary(const JobState& state, const LineStore& gcode, double unitsPerStep, bool inch,
                          char decimalSep);
