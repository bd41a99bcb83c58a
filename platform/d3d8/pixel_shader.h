#pragma once
// Pixel-shader tokens into the GLSL statements of a fragment shader. The
// statements read vDiffuse (v0), vSpecular (v1), the stage coordinates
// vTex0..vTex7 and uPsConst, sample through psSample0..psSample7, and leave
// the colour in psResult.
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <string>

struct CPixelShaderCode
{
    DWORD m_nSerial = 0;
    std::string m_szBody;
    uint32_t m_nSampleMask = 0; // stages sampled
    uint32_t m_nCoordMask = 0;  // stages whose coordinates are read
};

// False for tokens that are not a valid shader (bounded read: the stream
// must end within kMaxShaderTokens).
bool TranslatePixelShader(const DWORD* tokens, CPixelShaderCode* code);
