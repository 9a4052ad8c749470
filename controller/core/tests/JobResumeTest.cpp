// Recording a running job and taking it up again: when the state is
// written and what it says of the line, and every reason a job cannot be
// resumed.
#include "JobResume.h"
#include "JobStateRecorder.h"
#include "ListingOf.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;

class JobResumeTest : public ::testing::Test {
protected:
    JobResumeTest()
    {
        start_.SetUnitsPerStep(0.001);
        job_ = scratch_.Write("job.nc", Text);
        settings_ = scratch_.Write("vx7settings.ini", "[Settings]\n");
        gcode_ = Listing({"G21 G90 F600", "G1 X1 Y2", "G91 G1 Z-0.5", "G90 G55 G1 X3", "M2"});
        start_.Coordinates.Fixture[1] = {1000, 0, 0};
        start_.Coordinates.FixtureSet = 3;
    }
    JobState Named() const
    {
        JobState state;
        state.JobPath = job_;
        std::string error;
        state.Job = *FingerprintFile(job_, error);
        state.SettingsPath = settings_;
        return state;
    }
    JobStateRead Read() const { return ReadJobState(JobStatePath(settings_)); }

    static constexpr JobStartSteps Origin{0, 0, 5000};
    static constexpr const char* Text = "G21 G90 F600\nG1 X1 Y2\nG91 G1 Z-0.5\nG90 G55 G1 X3\nM2\n";
    ScratchDir scratch_{"vx7-resume"};
    std::string job_, settings_;
    LineStore gcode_;
    TGCodeParam start_;
    const JobStateRecorder::Clock::time_point t0_{};
};

TEST_F(JobResumeTest, RecordsAtTheStartEveryIntervalAtAPauseAndAtTheEnd)
{
    JobStateRecorder recorder(JobStatePath(settings_), Named(), start_, '.', gcode_);
    // Nothing before the job begins: a job refused at its start leaves the
    // last one's state alone.
    recorder.Report(2, false, t0_);
    recorder.End(false, 2, t0_);
    EXPECT_EQ(Read().Outcome, JobStateRead::Kind::Missing);
    recorder.Begin(Origin, -1, t0_);
    EXPECT_EQ(Read().State.Phase, JobPhase::Running);
    EXPECT_EQ(Read().State.ConfirmedLine, -1);

    // Within the interval nothing is written; after it, the line.
    recorder.Report(2, false, t0_ + 1s);
    EXPECT_EQ(Read().State.ConfirmedLine, -1);
    recorder.Report(2, false, t0_ + 2s);
    JobState state = Read().State;
    EXPECT_EQ(state.ConfirmedLine, 2);
    // Where line 3 begins: X1 Y2 from the absolute line, Z as the job began.
    EXPECT_EQ(state.LinePosition, (JobStartSteps{1000, 2000, 5000}));
    EXPECT_EQ(ModalCodesText(state.LineModal), "G1 G17 G90 G91.1 G98 G21");

    // A pause at once; a report of an earlier line (a FIFO reset says -1)
    // does not move the mark back.
    recorder.Report(-1, true, t0_ + 2100ms);
    state = Read().State;
    EXPECT_EQ(state.Phase, JobPhase::Paused);
    EXPECT_EQ(state.ConfirmedLine, 2);

    recorder.End(false, 3, t0_ + 2200ms);
    state = Read().State;
    EXPECT_EQ(state.Phase, JobPhase::Stopped);
    EXPECT_EQ(state.LinePosition, (JobStartSteps{1000, 2000, 4500}));
    EXPECT_EQ(ModalCodesText(state.LineModal), "G1 G17 G91 G91.1 G98 G21");
    EXPECT_EQ(state.LineCoordinates.Active, 0);
    EXPECT_EQ(ResumeRefusal(Read(), JobStatePath(settings_), settings_), "");

    recorder.End(true, 4, t0_ + 3s);
    EXPECT_EQ(Read().State.Phase, JobPhase::Finished);
    EXPECT_EQ(Read().State.LineCoordinates.Active, 1);
    EXPECT_FALSE(recorder.TakeWriteError());
}

// A device may keep the last job's line across the FIFO reset: reported
// at the start, it counts only once another line came between.
TEST_F(JobResumeTest, AnEarlierJobsLineAtTheStartIsNotThisJobs)
{
    JobStateRecorder recorder(JobStatePath(settings_), Named(), start_, '.', gcode_);
    recorder.Begin(Origin, 3, t0_);
    recorder.Report(3, false, t0_ + 3s);
    EXPECT_EQ(Read().State.ConfirmedLine, -1);
    recorder.Report(0, false, t0_ + 3100ms);
    recorder.Report(3, false, t0_ + 6s);
    EXPECT_EQ(Read().State.ConfirmedLine, 3);
}

TEST_F(JobResumeTest, AFailedWriteIsToldOnceAndTheJobGoesOn)
{
    JobStateRecorder recorder(scratch_.Path() + "/missing/vx7job.state", Named(), start_, '.', gcode_);
    recorder.Begin(Origin, -1, t0_);
    const std::optional<std::string> error = recorder.TakeWriteError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot be resumed"), std::string::npos) << *error;
    recorder.Report(1, false, t0_ + 5s);
    EXPECT_FALSE(recorder.TakeWriteError());
}

TEST_F(JobResumeTest, EveryReasonNotToResumeIsTold)
{
    const std::string statePath = JobStatePath(settings_);
    const auto refusal = [&](JobState state) {
        std::string error;
        EXPECT_TRUE(WriteJobState(statePath, state, error)) << error;
        return ResumeRefusal(Read(), statePath, settings_);
    };
    EXPECT_NE(ResumeRefusal(Read(), statePath, settings_).find("no job to resume"), std::string::npos);
    EXPECT_EQ(refusal(Named()), "");

    JobState finished = Named();
    finished.Phase = JobPhase::Finished;
    EXPECT_NE(refusal(finished).find("finished"), std::string::npos);
    JobState otherSettings = Named();
    otherSettings.SettingsPath = scratch_.Path() + "/other.ini";
    EXPECT_NE(refusal(otherSettings).find("ran with the settings"), std::string::npos);
    JobState missing = Named();
    missing.JobPath = scratch_.Path() + "/gone.nc";
    EXPECT_NE(refusal(missing).find("missing"), std::string::npos);
    // Edited after the run, even to the same size.
    const JobState ran = Named();
    scratch_.Write("job.nc", std::string(Text).replace(0, 3, "G20"));
    EXPECT_NE(refusal(ran).find("has changed"), std::string::npos);

    scratch_.Write("vx7job.state", JobStateText(Named()).substr(10));
    EXPECT_NE(ResumeRefusal(Read(), statePath, settings_).find("is damaged"), std::string::npos);
}

TEST_F(JobResumeTest, AHomedJobWaitsForTheReference)
{
    JobState state = Named();
    state.ReferenceKnown = {true, true, false};
    EXPECT_NE(ReferenceRefusal(state, {true, false, false}).find("Y has no reference"), std::string::npos);
    EXPECT_EQ(ReferenceRefusal(state, {true, true, false}), "");
    EXPECT_EQ(ReferenceRefusal(Named(), {}), "");
}

TEST_F(JobResumeTest, TheResumedTranslationMustStandWhereTheRunDid)
{
    JobStateRecorder recorder(JobStatePath(settings_), Named(), start_, '.', gcode_);
    recorder.Begin(Origin, -1, t0_);
    recorder.End(false, 3, t0_);
    const JobState state = Read().State;
    EXPECT_EQ(ResumeLine(state), 3u);

    // From the settings alone, with the start restored over them.
    TGCodeParam resumed;
    resumed.SetUnitsPerStep(0.001);
    RestoreJobStart(resumed, state);
    EXPECT_EQ(ResumeMismatch(state, resumed, '.', gcode_), "");
    // Without G55's offset the run stood elsewhere.
    TGCodeParam noOffsets;
    noOffsets.SetUnitsPerStep(0.001);
    EXPECT_NE(ResumeMismatch(state, noOffsets, '.', gcode_), "");
    TGCodeParam finer = resumed;
    finer.SetUnitsPerStep(0.0005);
    EXPECT_NE(ResumeMismatch(state, finer, '.', gcode_).find("step length"), std::string::npos);

    const std::string summary = ResumeSummary(state, gcode_, 0.001, false, '.');
    EXPECT_NE(summary.find("line 4 (state of "), std::string::npos) << summary;
    EXPECT_NE(summary.find("G90 G55 G1 X3"), std::string::npos) << summary;
    EXPECT_NE(summary.find("X 1.000 Y 2.000 Z 4.500"), std::string::npos) << summary;
    EXPECT_NE(summary.find("without a machine reference"), std::string::npos) << summary;
}

} // namespace
