// The job's modal state, coordinate systems and tool position where a
// line begins, for the job state file: a converter of its own that follows
// the device through the job, each line translated once however often it
// is asked, its device lines thrown away.
#pragma once

#include "JobModal.h"
#include "LineStore.h"
#include "TranslateJob.h"
#include "uVX7Converter.h"

#include <cstddef>

class JobLineTracker {
public:
    // As the job's translation began: the converter's parameters, its
    // decimal separator and where the machine stood. The lines must outlive
    // the tracker.
    JobLineTracker(const TGCodeParam& start, char decimalSep, const LineStore& gcode, const JobStartSteps& origin);

    // Translates up to the line before `line` (0-based); a line before the
    // ones already done changes nothing. False once a line is refused: the
    // state then stays where that line begins.
    bool AdvanceTo(std::size_t line);

    std::size_t Line() const { return next_; }
    JobModal Modal() const { return ModalOf(converter_.Param); }
    const CoordinateSystems& Coordinates() const { return converter_.Coordinates(); }
    JobStartSteps Position() const;

private:
    TGCodeConverter converter_;
    const LineStore& gcode_;
    std::size_t next_ = 0;
    bool refused_ = false;
};
