#pragma once
// UTF-16 <-> UTF-8 at the boundary to POSIX and libraries.
#include "platform/win32/win32_types.h"

#include <string>

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const WCHAR* text);
std::string Utf16ToUtf8(const WCHAR* text, size_t length);
std::string Utf16ToUtf8(const std::u16string& text);
// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(const char* text);
