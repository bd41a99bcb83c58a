/*
 * Defines the result codes as signed 32-bit integers, so that a set high bit makes a code negative
 * and a sign test is enough to detect failure.
 */
#pragma once
// Result codes: 0 success, every failure has the high bit set.
#include <cstdint>

typedef int32_t ResultCode;

constexpr ResultCode RESULT_OK = 0;
constexpr ResultCode RESULT_FAIL = static_cast<ResultCode>(0x80000001u);
constexpr ResultCode RESULT_OUT_OF_MEMORY = static_cast<ResultCode>(0x80000002u);
constexpr ResultCode RESULT_MISSING = static_cast<ResultCode>(0x80000006u);
constexpr ResultCode RESULT_SYSTEM = static_cast<ResultCode>(0x80000007u);
constexpr ResultCode RESULT_TEXTURE_MISSING = static_cast<ResultCode>(0x80000009u);
// Some codes differ only in their top byte, as 0x8100000C and 0x8300000C do, so compare the whole
// value.
constexpr ResultCode RESULT_BAD_FORMAT = static_cast<ResultCode>(0x8100000Au);
constexpr ResultCode RESULT_FILE_OPEN = static_cast<ResultCode>(0x8100000Bu);
constexpr ResultCode RESULT_NOT_POW2 = static_cast<ResultCode>(0x8100000Cu);
constexpr ResultCode RESULT_NOT_POW2_MEMORY = static_cast<ResultCode>(0x8300000Cu);
constexpr ResultCode RESULT_ARCHIVE_MISSING = static_cast<ResultCode>(0x8400000Bu);
constexpr ResultCode RESULT_IMAGE_CREATE = static_cast<ResultCode>(0x8500000Bu);

// Any code that is not negative counts as success, including positive ones.
inline bool Failed(ResultCode code)
{
    return code < 0;
}
