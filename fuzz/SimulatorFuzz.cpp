// The simulated device's request handling: the first input byte sets the
// FIFO depth, travel limits and the time between requests, every line
// after it is a request. Each reply must be one the device link accepts:
// a single "word:payload;" line, and for the reads a payload its parsers
// take.
#include "ConversionError.h"
#include "DeviceModel.h"
#include "StrictNumber.h"
#include "UnitVX7.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what, std::string_view request, std::string_view reply)
{
    std::fprintf(stderr, "%s: '%.*s' -> '%.*s'\n", what, static_cast<int>(request.size()), request.data(),
                 static_cast<int>(reply.size()), reply.data());
    std::abort();
}

MotionConfig ConfigOf(std::uint8_t byte)
{
    MotionConfig config;
    config.FifoDepth = 1 + (byte & 7u);
    if (byte & 8u) {
        for (auto& limit : config.Limits)
            limit = TravelLimit{-5000, 5000};
    }
    if (byte & 16u)
        config.ErrorAtLine = 3;
    return config;
}

enum class Payload { None, Decimal, Hex, Quad, Acts };

Payload PayloadOf(std::string_view word)
{
    if (word == "g0" || word == "g8")
        return Payload::Hex;
    if (word == "g6" || word == "g7")
        return Payload::Quad;
    if (word == "g10")
        return Payload::Acts;
    if (word.size() >= 2 && word[0] == 'g')
        return Payload::Decimal;
    return Payload::None;
}

bool PayloadParses(std::string_view word, std::string_view payload)
{
    try {
        AxisQuad quad;
        DeviceActs acts;
        switch (PayloadOf(word)) {
        case Payload::None:
            return true;
        case Payload::Decimal:
            return ReplyNumberLow32(payload, false).has_value();
        case Payload::Hex:
            return ReplyNumberLow32(payload, true).has_value();
        case Payload::Quad:
            return ParseAxisQuad(payload, quad) == RESULT_SUCCESS;
        case Payload::Acts:
            return ParseActs(payload, acts) == RESULT_SUCCESS;
        }
    } catch (const ConversionError&) {
    }
    return false;
}

void CheckReply(std::string_view request, const std::string& reply)
{
    if (reply.empty())
        return;
    if (!RequestTextIsSafe(reply) || reply.back() != ';')
        Fail("reply is no single line", request, reply);
    const std::size_t colon = reply.find(':');
    if (colon == std::string::npos)
        Fail("reply has no echo", request, reply);
    const std::string_view echo = std::string_view(reply).substr(0, colon);
    if (echo == "?")
        return;
    const std::string_view payload = std::string_view(reply).substr(colon + 1);
    // Number replies carry their number up to the ';'.
    const std::string_view number = payload.substr(0, payload.size() - 1);
    const bool multi = PayloadOf(echo) == Payload::Quad || PayloadOf(echo) == Payload::Acts;
    if (!PayloadParses(echo, multi ? payload : number))
        Fail("device link cannot read the reply", request, reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    DeviceModel model(ConfigOf(data[0]));
    const double step = 0.002 * (data[0] >> 5);
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    double time = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view request = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        CheckReply(request, model.Handle(request, time));
        time += step;
    }
    // Whatever was queued runs to its end.
    CheckReply("g10", model.Handle("g10", time + 1e6));
    return 0;
}
