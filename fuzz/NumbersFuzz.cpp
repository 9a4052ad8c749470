// The strict text conversions: reply numbers, decimal texts under both
// separators, G code numbers, and the simulator's request arguments. What
// converts must convert back to the same.
#include "ConversionError.h"
#include "DecimalText.h"
#include "FieldParser.h"
#include "NumberText.h"
#include "RequestLine.h"
#include "StrictNumber.h"
#include "uGCodeAnatomizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s: '%.*s'\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

void StrictNumbers(std::string_view text)
{
    try {
        const std::int32_t value = StrictDecimalInt32(text);
        if (StrictDecimalInt32(std::to_string(value)) != value)
            Fail("decimal integer does not convert back", text);
    } catch (const ConversionError&) {
    }
    try {
        StrictHexUInt32(text);
    } catch (const ConversionError&) {
    }
    ReplyNumberLow32(text, false);
    ReplyNumberLow32(text, true);
}

void DecimalTexts(std::string_view text)
{
    for (const char sep : {'.', ','}) {
        double value = 0;
        if (!TextToFloat(text, sep, value))
            continue;
        if (!std::isfinite(value))
            Fail("text reads as no finite number", text);
        // The text written keeps 15 digits: it must read, and write the same again.
        const std::string written = FloatToText(value, sep);
        double again = 0;
        if (!TextToFloat(written, sep, again) || FloatToText(again, sep) != written)
            Fail("written number does not read back", written);
    }
}

void RequestArguments(std::string_view text)
{
    const RequestLine request = SplitRequest(text);
    if (const auto value = ParseUnsigned32(request.Args); value && ParseUnsigned32(std::to_string(*value)) != value)
        Fail("unsigned argument does not convert back", text);
    if (const auto bytes = ParseHexBytes(request.Args)) {
        std::string upper(request.Args);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        if (HexBytes(*bytes) != upper)
            Fail("hex bytes do not convert back", text);
    }
    ParseFields(request.Args, "nxyzuij");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StrictNumbers(text);
    DecimalTexts(text);
    RequestArguments(text);
    CodeNumberOf(text);
    return 0;
}
