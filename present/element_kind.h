#pragma once
// Kinds of scene elements. The family bits are tested on their own; the low bits tell the kind within
// the family.
#include <cstdint>

enum ElementKind : uint32_t
{
    ELEMENT_KIND_PLAIN = 0x0000,

    ELEMENT_FAMILY_3D = 0x8000, // drawn elements other than levels and tooltips
    ELEMENT_KIND_3D = 0x8000,
    ELEMENT_KIND_LAYERED_MENU = 0x8001,
    ELEMENT_KIND_GAME_TIMER = 0x8002,
    ELEMENT_KIND_LABELS = 0x8003,

    ELEMENT_FAMILY_LEVEL = 0x4000,
    ELEMENT_KIND_LEVEL = 0x4000,
    ELEMENT_KIND_HIDDEN_OBJECTS_SCENE = 0x4001,
    ELEMENT_KIND_JIGSAW = 0x4002,
    ELEMENT_KIND_SHOOT = 0x4003,
    ELEMENT_KIND_SLIDING = 0x4004,
    ELEMENT_KIND_MATCH3 = 0x4005,

    ELEMENT_FAMILY_TOOLTIP = 0x2000,
    ELEMENT_KIND_TOOLTIP = 0x2000,
    ELEMENT_KIND_SIMPLE_TOOLTIP = 0x2001,
    ELEMENT_KIND_CONDITIONAL_TOOLTIP = 0x2002
};
