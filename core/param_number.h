#pragma once
// Locale-free readers of the leading number of a settings value. They never
// accept "inf", "nan" or hexadecimal forms, whatever the runtime's locale.
#include "platform/win32/win32_types.h"

#include <cstddef>
#include <cstdint>

// Only this many leading characters of a value take part in a conversion.
constexpr size_t PARAM_INTEGER_CHARS = 19;
constexpr size_t PARAM_DECIMAL_CHARS = 259;

// An optional sign and decimal digits, stopping at the first other character;
// 0 without digits. Too many digits wrap modulo 2^64.
int64_t ReadLeadingInteger(const WCHAR* text);
// An optional sign, digits, an optional point and digits, an optional exponent;
// 0.0 without a leading number. Too large a magnitude gives the largest finite
// value of the type, too small a one gives zero.
double ReadLeadingDouble(const WCHAR* text);
float ReadLeadingFloat(const WCHAR* text);
