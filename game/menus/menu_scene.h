#pragma once
// What the menu dialog and the grid pages share in the scene: the quad objects' format and the
// placement of a container.
#include <cstdint>

class C3DContainer;

constexpr uint32_t MENU_QUAD_FORMAT = 0x28010;
constexpr uint32_t MENU_QUAD_RENDER_FLAGS = 0x20C29;

// The container's translation becomes (x, y, 0).
void PlaceContainer(C3DContainer* container, float x, float y);
