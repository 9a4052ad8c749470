// The job state file: what it holds reads back the same, and a file that
// was cut short, edited or damaged is told as such, never trusted.
#include "JobState.h"
#include "JobModal.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

JobState SampleState()
{
    JobState state;
    state.JobPath = "/home/user/jobs/two tools.nc";
    state.Job = {1234, std::string(64, 'a')};
    state.SettingsPath = "/home/user/vx7settings.ini";
    state.Phase = JobPhase::Paused;
    state.ConfirmedLine = 41;
    state.Origin = {-5, 10, 2000};
    state.ReferenceKnown = {true, false, true};
    state.StartModal.Words = {{'F', 600}, {'S', 12000}};
    state.LineModal.Motion = CodeNumber::G2;
    state.LineModal.Plane = CodeNumber::G18;
    state.LineModal.Distance = CodeNumber::G91;
    state.LineModal.Inch = true;
    state.LineModal.Words = {{'X', 0.1 + 0.2}, {'F', -1e-300}};
    state.LineCoordinates.Fixture[8] = {1, -2, 3};
    state.LineCoordinates.FixtureSet = 0x101;
    state.LineCoordinates.Active = 8;
    state.LineCoordinates.Shift = {7, 8, 9};
    state.LineCoordinates.ShiftSuspended = true;
    state.LineCoordinates.Stored[1] = {INT32_MIN, INT32_MAX, 0};
    state.LinePosition = {100, -200, 300};
    state.Written = "2026-12-18 10:55:47";
    return state;
}

TEST(JobState, ReadsBackWhatWasWritten)
{
    ScratchDir scratch("vx7-jobstate");
    const std::string path = JobStatePath(scratch.Path() + "/vx7settings.ini");
    EXPECT_EQ(path, scratch.Path() + "/vx7job.state");
    std::string error;
    ASSERT_TRUE(WriteJobState(path, SampleState(), error)) << error;
    const JobStateRead read = ReadJobState(path);
    ASSERT_EQ(read.Outcome, JobStateRead::Kind::Read) << read.Error;
    EXPECT_EQ(read.State, SampleState());
    EXPECT_EQ(ReadJobState(scratch.Path() + "/none.state").Outcome, JobStateRead::Kind::Missing);
}

TEST(JobState, DamagedTextIsNeverTrusted)
{
    const std::string good = JobStateText(SampleState());
    std::string edited = good;
    edited.replace(edited.find("Line=42"), 7, "Line=43");
    const struct {
        const char* Name;
        std::string Text;
        const char* Reason;
    } cases[] = {
        {"empty", "", "cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
        {"without its last line end", good.substr(0, good.size() - 1), ""},
        {"a value edited", edited, "changed or damaged"},
        {"a byte flipped in the check", good.substr(0, good.size() - 2) + "0\n", "changed or damaged"},
        {"garbage", std::string("\0\xff\n", 3), "cut short"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<JobState> state = ParseJobState(c.Text, error);
        // A last line end lost on its own harms nothing.
        if (std::string(c.Reason).empty()) {
            EXPECT_TRUE(state) << c.Name << ": " << error;
            continue;
        }
        EXPECT_FALSE(state) << c.Name;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    }
}

TEST(JobState, ANameWithALineBreakIsRefusedBeforeWriting)
{
    ScratchDir scratch("vx7-jobstate");
    JobState state = SampleState();
    state.JobPath = "/jobs/a\nPhase=finished";
    std::string error;
    EXPECT_FALSE(WriteJobState(scratch.Path() + "/vx7job.state", state, error));
    EXPECT_NE(error.find("line break"), std::string::npos);
    EXPECT_TRUE(FileNames(scratch.Path()).empty());
}

TEST(JobModal, TextsReadBack)
{
    const struct {
        const char* Codes;
        const char* Words;
        bool Reads;
    } cases[] = {
        {"G0 G17 G90 G91.1 G98 G21", "", true},
        {"G83 G19 G91 G90.1 G99 G20", "X-1.5 Z0.001 R2 Q0.5 F600 P0.25", true},
        {"G1 G17 G90 G91.1 G98", "", false},          // a mode missing
        {"G1 G17 G90 G91.1 G98 G22", "", false},      // no such unit
        {"G17 G1 G90 G91.1 G98 G21", "", false},      // out of place
        {"G0 G17 G90 G91.1 G98 G21", "F", false},     // no value
        {"G0 G17 G90 G91.1 G98 G21", "A1", false},    // no such word
        {"G0 G17 G90 G91.1 G98 G21", "F1 X2", false}, // out of order
        {"G0 G17 G90 G91.1 G98 G21", "F1,5", false},
        {"G0 G17 G90 G91.1 G98 G21", "F1 Snan", false},
        {"G0 G17 G90 G91.1 G98 G21", "Finf", false},
    };
    for (const auto& c : cases) {
        const std::optional<JobModal> modal = ParseModal(c.Codes, c.Words);
        ASSERT_EQ(modal.has_value(), c.Reads) << c.Codes << " | " << c.Words;
        if (modal) {
            EXPECT_EQ(ModalCodesText(*modal), c.Codes);
            EXPECT_EQ(ModalWordsText(*modal), c.Words);
        }
    }
}

TEST(JobModal, RestoringGivesTheConverterTheSameState)
{
    TGCodeParam from;
    from.SetUnitsPerStep(0.001);
    from.MotionMode = CodeNumber::G3;
    from.DistanceMode = CodeNumber::G91;
    from.SetLengthUnit(true);
    from.SetWord('F', 12.5);
    TGCodeParam to;
    to.SetUnitsPerStep(0.001);
    RestoreModal(to, ModalOf(from));
    EXPECT_EQ(ModalOf(to), ModalOf(from));
    EXPECT_DOUBLE_EQ(to.UnitsPerStep(), from.UnitsPerStep());
}

} // namespace
