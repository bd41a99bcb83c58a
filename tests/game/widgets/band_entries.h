#pragma once
// The band's entry of a scene object's name as the player sees it, and a find of the object that the band
// counts, read through the game driver.
#include <cstdint>
#include <string>

class CGameDriver;
class CHiddenObjectsWorld;

struct BandEntry
{
    // Held by the band (also while it fades out), and shown in the band's space.
    bool listed = false;
    bool shown = false;
    uint32_t count = 0;
    uint32_t state = 0;
    // What the entry writes, and the object's name.
    std::u16string text;
    std::u16string name;
};

// The entry of the name of the current scene's part (on the program's thread).
BandEntry BandEntryOf(CHiddenObjectsWorld* world, uint32_t part);

// Clicks the part of the current scene and runs frames (at most 240) until the band has counted the find,
// once the object has flown to it; false when the part was not found.
bool FindCounted(CGameDriver& driver, uint32_t part, BandEntry* entry);
