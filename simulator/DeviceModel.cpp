// The simulated device without its line: one request line in, one reply line out.
#include "DeviceModel.h"
#include "UnitVX7.h"

#include "CommandTable.h"
#include "CommandWords.h"
#include "Reply.h"

std::string DeviceModel::Handle(std::string_view line, double time)
{
    if (TrimReply(line).empty())
        return {};
    state_.Motion.AdvanceTo(time);
    RequestLine request = SplitRequest(line);
    // An error reply coming back from a terminal left echoing; answering it would echo forever.
    if (request.Word == CommandWord::ErrorEcho)
        return {};
    CommandHandler handler = FindCommand(request.Word);
    if (!handler)
        return Reply::Error(Reply::UnknownCmd);
    return handler(state_, request);
}
