#pragma once
// A game world for the scene-element tests: the recording 3D engine, the game's data block head with
// identity views, and a main archive built by the data tools with the game's storage flags.
#include "present/element_game_data.h"
#include "tests/support/stub_game_world.h"
#include "tests/support/temp_dir.h"
#include "tools/engine3d_recording/engine_recording.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/pak_writer.h"

#include <string>
#include <vector>

class CStream;

using ElementQuad = Model3dxQuad;

// Two triangles per quad, one subset each.
std::string QuadModel(const std::vector<ElementQuad>& quads);

class CElementWorld : public CStubGameWorld
{
public:
    CElementWorld();
    ~CElementWorld() override;

    // Writes the main archive and opens it; false when it cannot be opened.
    bool OpenArchive(const std::vector<PakInput>& entries);
    // The construction file's stream after its header ("Vantermoorlock", version 263), or null.
    CStream* OpenRecord(const WCHAR* name);
    // A stream over a file of the temporary folder, opened for reading or writing.
    CStream* OpenProfile(const std::string& name, bool write);

    C3DEngineRecording* Engine() { return m_pEngine; }
    CWorldPrivate* Private() { return m_pPrivate; }
    const TempDir& Dir() const { return m_dir; }

    ElementGameData m_GameData;

private:
    C3DEngineRecording* m_pEngine;
    TempDir m_dir;
};

class CManagedObject3D;

// Load, the construction file, then the scene and collision models of the archive: what the game does
// before it shows an element. RESULT_OK or the first failure.
ResultCode PrepareElement(CElementWorld* world, CManagedObject3D* element, const WCHAR* record,
                          const WCHAR* sceneModel, const WCHAR* collisionModel);

// Closes and deletes the stream.
void CloseStream(CStream* stream);

// The tag of every construction file of these tests.
extern const char ELEMENT_TEST_TAG[];
