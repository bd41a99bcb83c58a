#pragma once
// printf-style formatting into UTF-16 with the Windows wide-format rules:
// %s and %ls a UTF-16 string, %S and %hs an 8-bit string, %c a UTF-16 unit,
// plus integer, float and pointer conversions with flags, width and precision.
// %C and %hc take an 8-bit character, an "l" length is 32 bits, a null text
// prints "(null)" and unknown conversions are written as they stand. Floats
// never depend on the locale. A cut never splits a surrogate pair.
#include "platform/win32/win32_types.h"

#include <cstdarg>
#include <cstddef>

// Unbounded form: the caller's buffer must hold the result (at most 4,096 units are written).
void FormatString(WCHAR* out, const WCHAR* format, ...);
// Bounded forms: cut at size units (terminator included); answer the length written.
size_t FormatStringN(WCHAR* out, size_t size, const WCHAR* format, ...);
size_t FormatStringV(WCHAR* out, size_t size, const WCHAR* format, va_list args);
