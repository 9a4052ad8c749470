// One G-code line taken apart into G code numbers, M code numbers and
// parameter words, with the syntax checks of the line format.
#pragma once

#include "UnitErrorCode.h"
#include "udef.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value text of one parameter word, as the parser stored it ("0" put
// in front of a leading point, the point localised). It views the line's
// word storage and stays valid until the next Parse or ClearParams.
struct TStringObj {
    std::string_view Value;
};

// A code number with the text it was formed from ("010" for G01).
struct TCodeEntry {
    std::int32_t Number;
    std::string_view Text;
};

// G or M code numbers in the order found.
class TCodeList {
public:
    std::size_t Count() const { return entries_.size(); }
    const TCodeEntry& operator[](std::size_t i) const { return entries_[i]; }
    void Delete(std::size_t i) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i)); }
    void Clear() { entries_.clear(); }
    void Append(TCodeEntry entry) { entries_.push_back(entry); }

private:
    std::vector<TCodeEntry> entries_;
};

// Parameter words in the order of ParamLetterOrder; a letter occurs at
// most once, so the list never holds more than 17 entries.
class TParamList {
public:
    std::size_t Count() const { return count_; }
    char Letter(std::size_t i) const { return entries_[i].Letter; }
    // nullptr once ReadParam has released the value.
    const TStringObj* Object(std::size_t i) const
    {
        return entries_[i].Released ? nullptr : &entries_[i].Object;
    }
    // Index of the letter's entry, -1 when there is none.
    int IndexOf(char letter) const;
    void Delete(std::size_t i);
    // Deletes the entries whose bit (1 << index) is set, keeping the order.
    void DeleteMarked(std::uint32_t marks);
    void Clear() { count_ = 0; }
    // A letter beyond the 17 the list can hold is dropped.
    void Append(char letter, std::string_view value);
    void Release(std::size_t i) { entries_[i].Released = true; }

private:
    struct Entry {
        char Letter;
        bool Released;
        TStringObj Object;
    };
    std::array<Entry, ParamLetterCount> entries_{};
    std::size_t count_ = 0;
};

enum class TParamRead { Absent, Read, NotANumber };

class TGCodeLine {
public:
    TGCodeLine();
    virtual ~TGCodeLine() = default;
    TGCodeLine(const TGCodeLine&) = delete;
    TGCodeLine& operator=(const TGCodeLine&) = delete;

    std::bitset<256> WordLetters;
    std::bitset<256> NumberChars;
    // Working copy of the line. Parse leaves it cleaned (comments, spaces
    // and lower case gone) and reads every word from it in one scan;
    // ExtractWord cuts single words out of it.
    std::string Text;
    char DecimalSep;
    TCodeList GCodes;
    TCodeList MCodes;
    TParamList Params;

    ResultCode Parse(std::string_view line, bool& hasWords);
    bool HasWords() const { return GCodes.Count() > 0 || MCodes.Count() > 0 || Params.Count() > 0; }
    // The last Parse left Text cleaned (its comments were well formed): the
    // words and whatever else the line holds, without comments or blanks.
    bool Cleaned() const { return cleaned_; }
    // The word scan met characters that belong to no word (blanks aside).
    bool HasStrays() const { return strays_; }
    // Index of the first entry equal to the code number, -1 when none.
    static int FindCode(const TCodeList& codes, std::int32_t code)
    {
        for (std::size_t i = 0; i < codes.Count(); ++i) {
            if (codes[i].Number == code)
                return static_cast<int>(i);
        }
        return -1;
    }
    TParamRead ReadParam(char letter, double& value, bool consume);
    // The same for the entry at an index of Params.
    TParamRead ReadParamAt(std::size_t index, double& value, bool consume);
    void ClearParams();
    ResultCode ExtractWord(char letter, std::string& value, bool remove);
    bool StripComments();
    void RemoveSpaces();
    std::string LocalizeDecimal(std::string_view value) const;

private:
    struct ScanResult {
        ResultCode Result;
        std::size_t End;
        bool ZeroFirst;
    };
    // The first word of a parameter letter, and how its second went (a
    // second word ends the parse one way or the other).
    struct FirstWord {
        std::size_t ValueBegin;
        std::size_t ValueLength;
        ResultCode Result;
        bool ZeroFirst;
        bool HasSecond;
        ResultCode SecondResult;
    };
    ScanResult ScanValue(std::size_t begin) const;
    ResultCode ScanWords();
    ResultCode TakeParams();
    std::string_view StoreCodeText(std::size_t letterAt, const ScanResult& scan);
    std::string_view StoreParamValue(const FirstWord& word);

    // Derived from WordLetters and NumberChars at creation: the characters
    // a value may hold, in one table for the scan.
    std::array<bool, 256> valueChars_{};
    // Per letter A..Z, valid only where seen_ holds the current parse's
    // number, so nothing needs clearing per line.
    std::array<FirstWord, 26> firstWords_{};
    std::array<std::uint32_t, 26> seen_{};
    std::uint32_t parseNumber_ = 0;
    // Bit n: the line holds the n-th letter of ParamLetterOrder.
    std::uint32_t paramsSeen_ = 0;
    // Copy of the cleaned Text that stored words view, so that
    // ExtractWord may still cut words out of Text after a Parse.
    std::string words_;
    bool cleaned_ = false;
    bool strays_ = false;
};

// Code number of a G or M value text: ten times the code when it has at
// most one decimal (the point deleted, or a "0" appended).
std::int32_t CodeNumberOf(std::string_view codeText);
