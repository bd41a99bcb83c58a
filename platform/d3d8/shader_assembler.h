#pragma once
// Pixel-shader assembly text (ps.1.0 to ps.1.4) into shader tokens.
#include "platform/win32/win32_types.h"

#include <cstddef>
#include <string>
#include <vector>

// False with one "(line N): error: ..." line per fault in the messages.
bool AssemblePixelShader(const char* text, size_t length, std::vector<DWORD>* tokens, std::string* messages);
