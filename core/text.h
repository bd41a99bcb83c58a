#pragma once
// Wide (UTF-16) and 8-bit text helpers.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstddef>
#include <cstdint>

uint32_t StringLengthA(const char* text);
uint32_t StringLengthW(const WCHAR* text);

// Ends the text at the last occurrence of c; the position of the cut, or null.
WCHAR* CutAtLastChar(WCHAR* text, WCHAR c);
// ".ext" when the path has a separator and the last dot follows it; else "".
const WCHAR* GetFileExtension(const WCHAR* path);
// The part after the last '\\' or '/'; the whole text without one; null for null.
const WCHAR* GetFileName(const WCHAR* path);
// 0 when equal with ASCII letters compared without regard to case, else RESULT_FAIL.
ResultCode CompareNoCase(const WCHAR* a, const WCHAR* b);
// True when both hold the same units; null equals only null.
bool SameTextW(const WCHAR* a, const WCHAR* b);
void InvertString(WCHAR* text);
uint32_t ReplaceChar(WCHAR* text, WCHAR find, WCHAR replacement);
uint32_t CountChar(const WCHAR* text, WCHAR c);
// Not empty and only '+', '-' and '0'-'9'.
bool IsNumber(const WCHAR* text);
// Keeps the low byte of each character, terminator included.
void WideToChar(const WCHAR* text, char* out);
// Widens each byte sign-extended (0xE9 becomes 0xFFE9), terminator included.
void CharToWide(const char* text, WCHAR* out);

// Bounded copies: never write more than size units, always terminated when size > 0.
// They answer the number of units copied (without the terminator).
size_t StringCopyW(WCHAR* out, size_t size, const WCHAR* text);
size_t StringAppendW(WCHAR* out, size_t size, const WCHAR* text);
