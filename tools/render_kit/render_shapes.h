#pragma once
// Objects and textures made directly on a loaded engine, for programs and tests that draw without
// models: screen quads, camera-facing 3D squares, textures from raw pixels and shadows.
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/stencil_shadow.h"
#include "engine3d/texture.h"

#include <cstdint>
#include <vector>

// The camera's view reset, its projection set and the viewport over the whole window.
void PrepareCamera(C3DEngine* engine);

// A two-triangle strip from (x, y) to (x + w, y + h) in virtual screen units, uv (0, 0) at the top
// left, the colour on its vertices and as the object colour; by default a screen element.
C3DObject* MakeScreenQuad(C3DEngine* engine, float x, float y, float w, float h, uint32_t colour,
                          uint32_t format = 0x28010, uint32_t renderFlags = 0x20C29,
                          uint32_t cullMode = CULL_NONE);

// A square of two listed triangles at depth z, half-size `half`, facing the camera (clockwise on the
// screen), in any vertex format.
C3DObject* Make3DQuad(C3DEngine* engine, uint32_t format, uint32_t renderFlags, float z, float half,
                      uint32_t colour);

// A texture made from pixels given bottom row first.
C3DTexture* MakeTexture(C3DEngine* engine, uint32_t format, uint32_t bits, uint32_t width, uint32_t height,
                        const std::vector<uint8_t>& pixels, uint32_t flags = 0);

// A stencil shadow of the value with the object as its one caster, unbounded; its volume is built when
// `build` is set. Null when the engine makes none.
C3DStencilShadow* MakeShadow(C3DEngine* engine, C3DObject* caster, uint32_t value, bool build = true);
