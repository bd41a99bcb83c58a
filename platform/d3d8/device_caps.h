#pragma once
// The capabilities of the layer's devices and the formats they take.
#include "platform/d3d8/d3d8caps.h"

constexpr DWORD kMaxTextureSize = 8192;
constexpr float kMaxPointSize = 64.0f;

void FillDeviceCaps(D3DDEVTYPE type, D3DCAPS8* caps);
bool IsBackBufferFormat(D3DFORMAT format);
bool IsDisplayFormat(D3DFORMAT format);
bool IsDepthStencilFormat(D3DFORMAT format);
