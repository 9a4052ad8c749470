// Streams one finished device line; the echo expected is its command word.
#include "SendCommandLine.h"

#include "Exchange.h"

ResultCode SendCommandLine(TPortHandle port, std::string_view line)
{
    const std::size_t colon = line.find(':');
    const std::string_view echo = colon == std::string_view::npos ? std::string_view{} : line.substr(0, colon);
    return ExchangeAcknowledged(port, line, echo);
}
