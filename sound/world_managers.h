#pragma once
// The makers of the sound table and the music player for the managed world.
class CManagedWorld;

// Registers the sounds and music makers with the world.
void RegisterSoundManagers(CManagedWorld* world);
