/*
 * Holds the table of object kinds and looks up a kind's tag by using the kind number directly as
 * the row index.
 */
#include "game/levels/scene_object_kinds.h"

// Rows must stay in the order of the ObjectKind values, because the lookup never compares the kind
// field. A new kind needs its row here and a larger OBJECT_KIND_COUNT.
const ObjectKindInfo g_aObjectKindInfo[OBJECT_KIND_COUNT] = {
    {"XO", OBJECT_KIND_EXTRA, "EXTRA_OBJECTS", "ON_EXTRA_OBJECTS"},
    {"HO", OBJECT_KIND_HIDDEN, "HIDDEN_OBJECTS", "ON_HIDDEN_OBJECTS"},
    {"CO", OBJECT_KIND_COLLECTION, "COLLECTION_OBJECTS", "ON_COLLECTION_OBJECTS"},
    {"BO", OBJECT_KIND_BONUS, "BONUS_OBJECTS", "ON_BONUS_OBJECTS"},
    {"BT", OBJECT_KIND_BUTTON, "", ""},
    {"FX", OBJECT_KIND_EFFECT, "", ""},
    {"AO", OBJECT_KIND_ARROW, "ARROW_OBJECTS", ""},
    {"QZ", OBJECT_KIND_QUIZZ, "QUIZZ_OBJECTS", "ON_QUIZZ_OBJECTS"},
    {"GO", OBJECT_KIND_GHOST, "", "ON_GHOST_OBJECTS"},
    {"IT", OBJECT_KIND_ITEM, "", ""},
    {"SO", OBJECT_KIND_SILHOUETTE, "", ""},
    {"BG", OBJECT_KIND_BACKGROUND, "", ""},
    {"FG", OBJECT_KIND_FOREGROUND, "", ""},
    {"IO", OBJECT_KIND_INTERFACE, "", ""},
};

const char* ObjectKindTag(uint32_t kind)
{
    return kind < OBJECT_KIND_COUNT ? g_aObjectKindInfo[kind].tag : "";
}
