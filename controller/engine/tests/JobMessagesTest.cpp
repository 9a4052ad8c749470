// The job's log lines as both hosts print them: one per way a job ends,
// line numbers shown 1-based, and which ends count as faults.
#include "JobMessages.h"

#include <gtest/gtest.h>

namespace {

struct EndCase {
    JobEndReason Reason;
    const char* Text;
    bool Fault;
};

TEST(JobMessages, EveryEndSaysWhy)
{
    const EndCase cases[] = {
        {{JobEndKind::Done, 56, 1234, 123456, RESULT_SUCCESS, ""}, "Job:..done, 1234 lines in 00:02:03.456", false},
        {{JobEndKind::Done, 0, 1, 5, RESULT_SUCCESS, ""}, "Job:..done, 1 line in 00:00:00.005", false},
        {{JobEndKind::Stopped, 56, 0, 0, RESULT_SUCCESS, ""}, "Job:..stopped at line 57", false},
        {{JobEndKind::DeviceError, 56, 0, 0, RESULT_SUCCESS, ""}, "Job:..device error at line 57", true},
        {{JobEndKind::ExchangeFailed, 56, 0, 0, ERR_COM_TIMEOUT, ""},
         "Job:..ERR_COM_TIMEOUT (0x20010003) at line 57", true},
        {{JobEndKind::EngineFailed, 0, 0, 0, RESULT_SUCCESS, "'x' is not a valid integer value"},
         "Job:..engine ended at line 1: 'x' is not a valid integer value", true},
        // The last 32-bit line index is shown without wrapping.
        {{JobEndKind::Stopped, 4294967295u, 0, 0, RESULT_SUCCESS, ""}, "Job:..stopped at line 4294967296", false},
    };
    for (const EndCase& c : cases) {
        EXPECT_EQ(JobEndText(c.Reason), c.Text);
        EXPECT_EQ(EndedByFault(c.Reason), c.Fault) << c.Text;
    }
}

TEST(JobMessages, ProgramStopNamesItsLineAndWords)
{
    EXPECT_EQ(JobStopText({56, "M6 T2"}), "Job:..paused at line 57: M6 T2, change the tool");
    EXPECT_EQ(JobStopText({0, "M0"}), "Job:..paused at line 1: M0");
    EXPECT_EQ(JobStopText({4, "M3 S12000"}), "Job:..paused at line 5: M3 S12000, start the spindle clockwise");
    EXPECT_EQ(JobStopText({4, "M4"}), "Job:..paused at line 5: M4, start the spindle counter-clockwise");
    EXPECT_EQ(JobStopText({9, "M5"}), "Job:..paused at line 10: M5, switch the spindle off");
}

} // namespace
