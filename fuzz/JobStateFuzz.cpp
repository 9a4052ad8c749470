// The job state file's reader. Most inputs fail the check line; each is
// also read with a check that matches, so that the values themselves are
// read. Whatever reads must write back to the same state.
#include "JobState.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    ParseJobState(body, error);
    if (!body.empty() && body.back() != '\n')
        body += '\n';
    const std::optional<JobState> state = ParseJobState(body + "Check=" + Sha256Hex(body) + "\n", error);
    if (!state)
        return 0;
    const std::optional<JobState> again = ParseJobState(JobStateText(*state), error);
    if (!again || !(*again == *state))
        __builtin_trap();
    return 0;
}
