#pragma once
// A world for the menu tests: the recording 3D engine, a virtual screen of 1024 x 768, a main font whose
// letters and digits are 1 unit wide at scale 1 ('W' 2, the space 1, '_' 1), menu and game text sizes
// of 10 x 10, and the frame's input set by the test.
#include "present/zelph_font.h"
#include "tests/support/stub_game_world.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <vector>

class CParam;
#include "tools/engine3d_recording/engine_recording.h"

class CMenuWorld : public CStubGameWorld
{
public:
    CMenuWorld();
    ~CMenuWorld() override;

    C3DEngineRecording* Engine() { return m_pEngine; }
    CWorldPrivate* Private() { return m_pPrivate; }

    // This frame's typed character.
    void Type(char16_t c);
    // A click of this frame pressed at one point and released at another.
    void Click(float pressX, float pressY, float releaseX, float releaseY);
    // This frame's key press, by key index.
    void PressKey(uint32_t index);
    // Writes the main archive and opens it with the game's storage flags and settings; false when it
    // cannot be opened.
    bool OpenArchive(const std::vector<PakInput>& entries, CParam* settings);
    // The next frame: no input.
    void NextFrame() { ClearFrameInput(); }

private:
    C3DEngineRecording* m_pEngine;
    TempDir m_dir;
};
