#pragma once
// The maker of the strings manager for the managed world.
class CManagedWorld;

// Registers the strings maker with the world.
void RegisterStringsManager(CManagedWorld* world);
