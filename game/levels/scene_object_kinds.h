#pragma once
// The object kinds of a scene's parts: what the scene searches, draws and clicks, and the tag that
// names each kind in settings keys and developer captions.
#include <cstdint>

enum ObjectKind : uint32_t
{
    OBJECT_KIND_EXTRA = 0,
    OBJECT_KIND_HIDDEN = 1,
    OBJECT_KIND_COLLECTION = 2,
    OBJECT_KIND_BONUS = 3,
    OBJECT_KIND_BUTTON = 4,
    OBJECT_KIND_EFFECT = 5,
    OBJECT_KIND_ARROW = 6,
    OBJECT_KIND_QUIZZ = 7,
    OBJECT_KIND_GHOST = 8,
    OBJECT_KIND_ITEM = 9,
    OBJECT_KIND_SILHOUETTE = 10,
    OBJECT_KIND_BACKGROUND = 11,
    OBJECT_KIND_FOREGROUND = 12,
    OBJECT_KIND_INTERFACE = 13
};

// Kinds 0 to 3 are searched, one step each.
constexpr uint32_t SEARCHED_KIND_COUNT = 4;
constexpr uint32_t OBJECT_KIND_COUNT = 14;

struct ObjectKindInfo
{
    char tag[4];
    uint32_t kind;
    char name[32];
    char onName[32];
};

extern const ObjectKindInfo g_aObjectKindInfo[OBJECT_KIND_COUNT];

// The kind's tag ("HO"), or "" for a kind past the table.
const char* ObjectKindTag(uint32_t kind);
