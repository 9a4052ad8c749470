// A job seen before it runs: the same translation RUN makes, on a copy of
// the machine parameters so that the real converter's modal state is left
// as it was, then run through the device's motion model (motion/) and the
// engine's line timing (JobClock) into a planned path and the job's facts.
// It shares nothing with anyone: safe on a worker thread, and cancellable.
#pragma once

#include "DecimalText.h"
#include "JobFacts.h"
#include "LineStore.h"
#include "MachineSettings.h"
#include "PlannedPath.h"
#include "TranslateJob.h"
#include "TravelCheck.h"
#include "uGCodeParameter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

struct PreviewInput {
    // The converter's parameters as RUN would translate with them, and its
    // parser's decimal separator; copied where the converter lives (the GUI
    // thread).
    TGCodeParam Param;
    char DecimalSep = LocaleDecimalSep();
    // The speeds the device holds when the job starts: those sent at the
    // connection, unless an earlier job's F words changed them.
    DeviceSpeeds Speeds;
    std::uint32_t Baud = 115200; // 0: the line takes no time
    // Where the axes stand when the job starts: X, Y, Z in steps.
    std::array<std::int32_t, 3> StartSteps{};
    // The simulator's FIFO depth; the real device's is not known.
    std::size_t FifoDepth = 64;
    // How far a chord may stray from its arc, and how many one arc may have.
    double ArcToleranceSteps = 1.0;
    int MaxArcChords = 4096;
    // Points kept at most (12 bytes each). Their buffer's address space is
    // reserved at the start and taken as points come; 0 keeps none, and the
    // facts still count every point.
    std::size_t MaxPoints = 20'000'000;
    // The machine's travel, where it is checked: a move that leaves it
    // fails the preview with the refusal RUN gives.
    TravelGuard Travel;
};

enum class PreviewStatus { Planned, Failed, Cancelled };

struct JobPreview {
    PreviewStatus Status = PreviewStatus::Planned;
    // When Failed: the faulty line and RUN's message for it (or the travel's
    // refusal, with a translation that went through).
    TranslateOutcome Translation;
    std::string Error;
    // Empty and zero unless Planned.
    PlannedPath Path;
    JobFacts Facts;
    // By G-code line: when the device has run the job up to and including it.
    std::vector<float> SecondsAfterLine;
    // What the translation passed over, one text per kind (also when
    // Failed: the notes of the lines before the fault).
    std::vector<std::string> Notes;

    // The estimate's time left while the device runs G-code line `line`.
    double SecondsLeftAt(std::size_t line) const;
};

// gcode must not change while this runs. A stop request ends it within 1024
// G-code lines. Throws std::bad_alloc when memory runs out.
JobPreview PreviewJob(const LineStore& gcode, const PreviewInput& input, std::stop_token stop = {});
