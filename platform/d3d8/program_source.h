#pragma once
// GLSL sources of the vertex and fragment shaders for a program key: the
// fixed-function vertex processing (transforms, lighting, fog, points) and
// either the texture stages or a pixel shader's statements.
#include "platform/d3d8/pixel_shader.h"
#include "platform/d3d8/program_key.h"

#include <string>

// Whether the stage reads its texture (so needs its coordinates).
bool StageSamplesTexture(const CStageKey& stage);

std::string VertexShaderSource(const CProgramKey& key);
// The pixel shader is used when the key names one.
std::string FragmentShaderSource(const CProgramKey& key, const CPixelShaderCode* pixelShader);
