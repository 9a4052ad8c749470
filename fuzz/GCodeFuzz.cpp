// The G-code line parser and the converter on whole listings. The input is
// cut into lines by the file loader's splitter (in one block and in small
// ones, which must agree); the listing is translated as a job and line by
// line under both decimal separators, and each line is parsed alone, where
// the single-scan parse must agree with the cutting parse.
#include "LineSplitter.h"
#include "LineStore.h"
#include "LiteralParse.h"
#include "MachineSettings.h"
#include "TranslateJob.h"
#include "UnitVX7.h"
#include "uVX7Converter.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what, std::string_view line)
{
    std::fprintf(stderr, "%s: '%.*s'\n", what, static_cast<int>(line.size()), line.data());
    std::abort();
}

// The lines of data, handed to the splitter in blocks of the given size.
LineStore SplitLines(std::string_view data, std::size_t block)
{
    LineStore lines;
    LineSplitter splitter;
    const auto append = [&lines](std::string_view line) { lines.Append(line); };
    for (std::size_t at = 0; at < data.size(); at += block)
        splitter.Feed(data.substr(at, block), append);
    splitter.Finish(append);
    return lines;
}

bool SameLines(const LineStore& a, const LineStore& b)
{
    if (a.Count() != b.Count())
        return false;
    for (std::size_t i = 0; i < a.Count(); ++i) {
        if (a.Line(i) != b.Line(i))
            return false;
    }
    return true;
}

// Every device line must fit its buffer and be safe to send.
void CheckOutput(const TOutputLines& output, std::string_view source)
{
    if (output.Count() > TOutputLines::MaxLines)
        Fail("too many device lines", source);
    for (std::size_t k = 0; k < output.Count(); ++k) {
        const std::string_view line = output.Line(k);
        if (line.empty() || line.size() > TOutputLines::MaxLineLength || !RequestTextIsSafe(line))
            Fail("bad device line", source);
    }
}

// The machine as a fresh window has it (settings defaults), or the
// converter's bare defaults.
void Prepare(TGCodeConverter& converter, char decimalSep, bool settingsDefaults)
{
    converter.Line.DecimalSep = decimalSep;
    if (settingsDefaults) {
        MachineSettings defaults;
        defaults.UnitsPerStep = 0.001;
        defaults.ApplyTo(converter.Param);
    }
}

void TranslateAsJob(const LineStore& lines, char decimalSep, bool settingsDefaults)
{
    TGCodeConverter converter;
    Prepare(converter, decimalSep, settingsDefaults);
    JobListing job;
    const TranslateOutcome outcome = TranslateJob(converter, lines, job);
    if (outcome.Result != RESULT_SUCCESS && (!job.Empty() || outcome.LineIndex >= lines.Count()))
        Fail("faulty job kept lines", TranslateErrorText(outcome));
}

// Every line on its own, going on after faults as the converter's state
// model allows.
void ConvertEachLine(const LineStore& lines, char decimalSep)
{
    TGCodeConverter converter;
    Prepare(converter, decimalSep, false);
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        if (converter.ConvertLine(lines.Line(i), static_cast<std::uint32_t>(i)) == RESULT_SUCCESS)
            CheckOutput(converter.Output, lines.Line(i));
    }
}

void ParseEachLine(const LineStore& lines, char decimalSep)
{
    TGCodeLine fast;
    TGCodeLine literal;
    fast.DecimalSep = literal.DecimalSep = decimalSep;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string line(lines.Line(i));
        if (FastParse(fast, line) != LiteralParse(literal, line))
            Fail("single scan and cutting parse differ", line);
        // The lists as the parse left them, also after a fault.
        for (std::size_t k = 0; k < fast.Params.Count(); ++k) {
            double value = 0;
            fast.ReadParamAt(k, value, false);
        }
        for (std::size_t k = 0; k < fast.GCodes.Count(); ++k)
            CodeNumberOf(fast.GCodes[k].Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The loader's 1 MiB read buffer is left out: under ASan its mmap
    // per input would cost more than all the parsing.
    const LineStore lines = SplitLines(text, text.size() + 1);
    if (!SameLines(lines, SplitLines(text, 7)))
        Fail("the splitter cuts differently in blocks", text);
    for (const char sep : {'.', ','}) {
        TranslateAsJob(lines, sep, sep == ',');
        ConvertEachLine(lines, sep);
        ParseEachLine(lines, sep);
    }
    return 0;
}
