// The FIFO commands that move words' letter-and-number fields make, as the
// device takes them: every number within 32 bits, a line number that is not
// negative, and an arc with the two axes of its plane and both centre
// numbers. The simulator queues them; the job preview reads the
// converter's lines back with them.
#pragma once

#include "FieldParser.h"
#include "FifoItem.h"

#include <optional>
#include <string_view>

inline constexpr std::string_view LinearMoveLetters = "nxyzu";
inline constexpr std::string_view ArcMoveLetters = "nxyzuij";

std::optional<LinearMoveItem> LinearMoveOf(const FieldSet& fields, bool relative);
std::optional<PositionItem> PositionOf(const FieldSet& fields);
// The plane is named by the two axis letters present; I and J lie along
// its first and second axis.
std::optional<ArcMoveItem> ArcMoveOf(const FieldSet& fields, bool clockwise, bool endRelative, bool centreRelative);
