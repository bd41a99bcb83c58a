#pragma once
// Addresses and header texts crossing from UTF-16 into libcurl's bytes.
#include "platform/win32/win32_types.h"

#include <string>
#include <vector>

// UTF-8 with spaces, control characters and non-ASCII bytes percent-encoded;
// everything else, '%' included, passes as it is.
std::string InternetUrlToBytes(LPCWSTR url);

// True for an "http://" or "https://" address, in any letter case.
bool IsHttpUrl(const std::string& url);

// The non-empty lines of a header text as UTF-8; length (DWORD)-1 for a zero-terminated text.
std::vector<std::string> SplitHeaderLines(LPCWSTR headers, DWORD length);
