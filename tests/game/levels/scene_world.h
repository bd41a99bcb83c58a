#pragma once
// A game world for the hidden-object scene tests: the recording 3D engine, identity views, a fast fade,
// and one scene made of quads (one part per quad) whose record the scene writer builds.
#include "core/stream.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/fake_sounds.h"
#include "tests/support/temp_dir.h"
#include "tools/engine3d_recording/engine_recording.h"
#include "tools/file_writers/scene_record_writer.h"

#include <memory>
#include <string>
#include <vector>

// One part: its kind, name id, flags and place (a quad from (x0, y0) to (x1, y1)).
struct ScenePartInput
{
    ScenePartInput(uint32_t kind_, uint32_t id_, float x0_, float y0_, float x1_, float y1_)
        : kind(kind_), id(id_), x0(x0_), y0(y0_), x1(x1_), y1(y1_)
    {
    }
    uint32_t kind = 1;
    uint32_t id = 0;
    float x0 = 0, y0 = 0, x1 = 10, y1 = 10;
    uint32_t flags = PART_SHOWN | PART_ACTIVE;
    uint16_t tooltip = 0;
    uint8_t wholeBlocks = 0;
    uint8_t mask = 0;
    // A texture of the scene model's subset ("" none).
    std::string texture;
};

class CSceneWorld : public CHiddenObjectsWorld
{
public:
    CSceneWorld();
    ~CSceneWorld() override;

    // The record of the level with these parts (element fields filled from them), its models and the
    // extra archive entries, then Load, LoadFromRaw and Show of a new scene. Null on a failure.
    CHiddenObjectsScene* MakeScene(SceneLevelInput level, const std::vector<ScenePartInput>& parts,
                                   const std::vector<std::pair<std::string, std::string>>& extra = {});
    // The raw record body of such a level.
    static std::string Record(SceneLevelInput level, const std::vector<ScenePartInput>& parts);
    // Starts the current param (as the world does) and runs frames of completion checks.
    void Start(CHiddenObjectsScene* scene);
    void Frames(CHiddenObjectsScene* scene, int count);
    // A click at the point: press and release there.
    ResultCode Click(CHiddenObjectsScene* scene, float x, float y);

    // n loaded fake sounds behind a fake audio engine.
    FakeSoundTable* UseSounds(uint16_t count);

    HiddenObjectsGameData* Data() { return GameData(); }
    CWorldPrivate* Private() { return m_pPrivate; }

private:
    C3DEngineRecording* m_pEngine;
    std::unique_ptr<CHiddenObjectsScene> m_pScene;
    CManagedObject3D* m_apLevel[1] = {nullptr};
    TempDir m_dir;
    std::unique_ptr<FakeSoundTable> m_pSoundTable;
};

// A write stream that keeps what is written.
class CGrowingStream : public CStream
{
public:
    CGrowingStream() : CStream(STREAM_WRITE) {}
    ResultCode Open() override { return RESULT_OK; }
    ResultCode Close() override { return RESULT_OK; }
    bool Write(const void* buffer, uint32_t itemSize, uint32_t count) override
    {
        const char* bytes = static_cast<const char*>(buffer);
        m_szBytes.append(bytes, bytes + static_cast<size_t>(itemSize) * count);
        return true;
    }
    std::string m_szBytes;
};

// A level of one param whose steps all lead to the done state.
SceneLevelInput OneParamLevel();
