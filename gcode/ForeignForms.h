// Forms of other G-code dialects in a cleaned line (comments and blanks
// gone, upper case), which this controller refuses instead of reading
// around them: words of axes it does not drive, the macro language, and
// characters that form no word.
#pragma once

#include "UnitErrorCode.h"

#include <string>
#include <string_view>

struct ForeignForm {
    ResultCode Result = RESULT_SUCCESS; // 0: none found
    std::string Detail;
};

ForeignForm FindForeignForm(std::string_view cleaned);
