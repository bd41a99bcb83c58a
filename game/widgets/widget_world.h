#pragma once
// What the widgets ask of the world around them: the managed world, its storage source of textures,
// the game block's views, the sound table, the small construction files of one sound index.
#include "core/result.h"

#include <cstdint>

class CManagedWorld;
class CParam;
class CStream;
struct CWorldPrivate;
struct ElementGameData;

// No sound index.
constexpr uint16_t NO_SOUND_INDEX = 0xFFFF;

// The world as a managed world, or null.
CManagedWorld* ManagedWorldOf(const CWorldPrivate* privateBlock);
// The world's storage source of textures; 0 (nothing loads) without a managed world.
uint8_t TextureSourceOf(const CWorldPrivate* privateBlock);
// The game settings text and the external one (either may be null).
const CParam* GameSettingsOf(const CWorldPrivate* privateBlock);
const CParam* ExternalSettingsOf(const CWorldPrivate* privateBlock);
// The frame's timer factor.
float TimerFactorOf(const CWorldPrivate* privateBlock);

// Plays that entry of the sound table (entry 0 past the table) when the world has a sound engine and a
// table whose volume is not 0; nothing for NO_SOUND_INDEX.
void PlayTableSound(const CWorldPrivate* privateBlock, uint16_t index);
// Marks that loaded entry kept through scene changes (with a sound engine; nothing for NO_SOUND_INDEX).
void KeepTableSound(const CWorldPrivate* privateBlock, uint16_t index);
// Registers the entry for the coming scene (no loop); nothing for NO_SOUND_INDEX or without a table.
void PrepareTableSound(const CWorldPrivate* privateBlock, uint16_t index);

// The body of a one-sound construction file: a 32-bit field whose low 16 bits are the sound index.
ResultCode ReadMenuSoundIndex(CStream* stream, uint16_t* index);
