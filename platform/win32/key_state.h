#pragma once
// Inside the window layer: the two views of the key and button state.

// Key events seen by the event pump (GetAsyncKeyState's view).
void NoteAsyncKey(int sideKey, bool down);
bool IsAsyncKeyDown(int virtualKey);
// A key or button message taken from the queue (GetKeyState's view).
void ApplyKeyMessage(int sideKey, bool down);
// From now on the state follows events instead of asking the system.
void NoteKeyboardSeen();
// The toggles of Caps Lock, Num Lock and Scroll Lock as SDL knows them.
void SyncLockKeys();
