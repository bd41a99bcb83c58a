#pragma once
// The makers of the screen managers (screenshot, brightness, mouse cursor) for the managed world.
class CManagedWorld;

// Registers the three makers with the world; the cursor's are its per-frame update and drawing, the
// brightness manager's its answer to focus changes.
void RegisterScreenManagers(CManagedWorld* world);
