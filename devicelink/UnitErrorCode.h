// Result codes shared by the whole system and their display texts.
#pragma once

#include <cstdint>
#include <string>

using ResultCode = std::uint32_t;

inline constexpr ResultCode RESULT_SUCCESS = 0;
// Bit 29 marks the system's own codes; without it a code is an errno value.
inline constexpr ResultCode OWN_CODE_BIT = 0x20000000;
// Stands for "the calling thread's last system error" in ResultCodeText.
inline constexpr ResultCode LAST_SYSTEM_ERROR = 0xFFFFFFFF;

inline constexpr ResultCode ERR_COM_READ = 0x20010001;
inline constexpr ResultCode ERR_COM_WRITE = 0x20010002;
inline constexpr ResultCode ERR_COM_TIMEOUT = 0x20010003;
inline constexpr ResultCode ERR_NUM_BYTE_WRITTEN = 0x20010004;
inline constexpr ResultCode ERR_DATA_INVALID = 0x20010005;
inline constexpr ResultCode ERR_FIFO_FULL = 0x20020001;
inline constexpr ResultCode ERR_PARAM_INVALID = 0x20020002;
inline constexpr ResultCode ERR_I2C_PARAM = 0x20020003;
inline constexpr ResultCode ERR_I2C_SCL = 0x20020004;
inline constexpr ResultCode ERR_I2C_LENGTH = 0x20020005;
inline constexpr ResultCode ERR_I2C_WRITE = 0x20020006;
inline constexpr ResultCode ERR_I2C_READ = 0x20020007;
inline constexpr ResultCode ERR_SE_RUNNING = 0x20020008;
inline constexpr ResultCode ERR_UNKNOWN_CMD = 0x20020009;
inline constexpr ResultCode ERR_REPLY_UNKNOWN = 0x200000FF;
inline constexpr ResultCode ERR_GCODE_NOT_FOUND = 0x20030001;
inline constexpr ResultCode ERR_LINE_EMPTY = 0x20030002;
inline constexpr ResultCode ERR_UNKNOWN_GCODE = 0x20030003;
inline constexpr ResultCode ERR_BAD_FORMAT = 0x20030004;
inline constexpr ResultCode ERR_GCODE_NO_VALUE = 0x20030005;
inline constexpr ResultCode ERR_PARAM_DUPLICATE = 0x20030006;
inline constexpr ResultCode ERR_MULTI_GCODE = 0x20030007;
inline constexpr ResultCode ERR_MISSING_PARAM = 0x20030008;
inline constexpr ResultCode ERR_BAD_NUMBER = 0x20030009;
inline constexpr ResultCode ERR_GCODE_NOT_SUPPORTED = 0x2003000A;
inline constexpr ResultCode ERR_NIL_GCODELINE_OBJECT = 0x2003000B;
inline constexpr ResultCode ERR_GCODELINE_OBJECT_EMPTY = 0x2003000C;
inline constexpr ResultCode ERR_GCODELIST_EMPTY = 0x2003000D;

// Display text of any code: "NAME (0xXXXXXXXX)" or the system text and hex.
std::string ResultCodeText(ResultCode code);

// strerror's text for a system error number; empty when it has none.
std::string SystemErrorText(std::uint32_t error);

// The printed name of an own code, "ERR_UNKNOWN" when the table has none.
const char* ResultCodeName(ResultCode code);
