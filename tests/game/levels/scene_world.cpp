/*
 * Builds a hidden-object scene from a short list of rectangles and plays it frame by frame without
 * the whole game. The constructor sets up the math, the engine and the game data; MakeScene packs
 * a level record and three models into a pak, loads them through the game's own loaders and
 * installs the scene as the only level. Start, Click and Frames then drive that scene, so
 * MakeScene has to succeed first. The world owns the scene it hands out.
 */
#include "tests/game/levels/scene_world.h"

#include "core/math3d.h"
#include "core/packer.h"
#include "core/program_key.h"
#include "engine3d/object_file.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/pak_writer.h"

namespace
{
const char kTag[] = "Vantermoorlock";

// One quad per part in the order of the list, with subset ids numbered from 0.
std::string Models(const std::vector<ScenePartInput>& parts, bool textured)
{
    std::vector<Model3dxQuad> quads;
    for (const ScenePartInput& part : parts)
        quads.push_back({part.x0, part.y0, part.x1, part.y1, 0.0f, textured ? part.texture : std::string()});
    Model3dxFixture model = MakeQuadsModel(quads);
    for (uint32_t i = 0; i < model.subsets.size(); ++i)
        model.subsets[i].id = i;
    return Encode3dx(model, C3DX_LAYOUT_16);
}
} // namespace

SceneLevelInput OneParamLevel()
{
    SceneLevelInput level;
    level.heads.resize(1);
    level.params.resize(1);
    level.params[0].firstKind = 0;
    // Chains the kinds 0, 1, 2, 3 and then 6, the done state.
    for (uint32_t k = 0; k < 4; ++k)
        level.params[0].steps[k].nextKind = k < 3 ? k + 1 : 6;
    return level;
}

CSceneWorld::CSceneWorld() : m_pEngine(nullptr)
{
    C3DMath* math = new C3DMath();
    m_p3DMath = math;
    // The engine is built from m_pPrivate, so the shared math object has to be in place there
    // first.
    m_pPrivate->m_p3DMath = math;
    m_pPrivate->m_nMaxTextureWidth = 2048;
    m_pPrivate->m_nMaxTextureHeight = 2048;
    m_pPrivate->m_nVirtualWidth = 1024;
    m_pPrivate->m_nVirtualHeight = 768;
    m_pPrivate->m_dTimerFactor = 1.0;
    m_pEngine = new C3DEngineRecording(m_pPrivate);
    m_pEngine->Load(nullptr);
    m_p3DEngine = m_pEngine;
    HiddenObjectsGameData* data = GameData();
    // The background has the virtual screen's size and both matrices are identity, so a test can
    // click at the coordinates it gave a part.
    data->m_fBackgroundTextureWidth = 1024.0f;
    data->m_fBackgroundTextureHeight = 768.0f;
    data->m_fObjectsFadeOutSpeed = 0.25f;
    data->m_nPlayMode = PLAY_MODE_NORMAL;
    math->MatrixIdentity(data->m_mCamera);
    math->MatrixIdentity(data->m_mFitView);
    const std::u16string folder = u"_raw.full.Win32/";
    // Has to match the folder of the pak entries in MakeScene. The copy writes no terminator, so
    // the text relies on the rest of the buffer being zero.
    folder.copy(data->m_szRawFolder, folder.size());
}

CSceneWorld::~CSceneWorld()
{
    // The scene goes first, while the engine and math still exist. The level table is a member of
    // this class, so the base must not be left pointing at it.
    if (m_pScene != nullptr)
        m_pScene->Release();
    m_pScene.reset();
    m_ppLevels = nullptr;
    m_nLevelCount = 0;
    m_pEngine->Release();
    delete m_pEngine;
    m_p3DEngine = nullptr;
    delete m_p3DMath;
    m_p3DMath = nullptr;
    m_pPrivate->m_p3DMath = nullptr;
}

std::string CSceneWorld::Record(SceneLevelInput level, const std::vector<ScenePartInput>& parts)
{
    // The level is a copy, so the caller's stays unchanged; parts already in it are replaced. A
    // part from (20, 0) to (30, 10) gets its center and anchor at (25, 5).
    level.element.parts.clear();
    for (const ScenePartInput& part : parts)
    {
        ElementPartInput input;
        input.objectKind = part.kind;
        input.objectId = part.id;
        input.flags = part.flags;
        input.center[0] = (part.x0 + part.x1) / 2;
        input.center[1] = (part.y0 + part.y1) / 2;
        input.anchor[0] = input.center[0];
        input.anchor[1] = input.center[1];
        input.tooltip = part.tooltip;
        input.wholeBlocks = part.wholeBlocks;
        input.mask = part.mask;
        level.element.parts.push_back(input);
    }
    return BuildSceneLevelRecord(level);
}

CHiddenObjectsScene* CSceneWorld::MakeScene(SceneLevelInput level, const std::vector<ScenePartInput>& parts,
                                            const std::vector<std::pair<std::string, std::string>>& extra)
{
    std::vector<PakInput> entries = {
        {"_raw.full.Win32/_level_0.raw", BuildRawFileHeader(kTag) + Record(level, parts)},
        {"_raw.full.Win32/_level_0.obj.3dx", Models(parts, true)},
        {"_raw.full.Win32/_level_0.col.3dx", Models(parts, false)},
        {"_raw.full.Win32/_level_0.sil.3dx", Models(parts, false)}};
    for (const auto& entry : extra)
        entries.push_back({entry.first, entry.second});
    m_dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
    if (Failed(SetParameters(nullptr, nullptr, nullptr, m_dir.WideFile("main.pak").c_str(), 0,
                             FindPackerEntry, nullptr)))
        return nullptr;
    SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"Data\\", 0);

    m_pScene = std::make_unique<CHiddenObjectsScene>(m_pPrivate, 0);
    CStream* stream = LoadRawFile(u"_raw.full.Win32/_level_0.raw", RAW_FILE_VERSION, kTag, 0);
    // The order matters and the first failure stops the chain; a null stream is caught before
    // LoadFromRaw. The stream is closed and deleted below whether or not loading worked.
    const bool ok = !Failed(m_pScene->Load()) && stream != nullptr &&
                    !Failed(m_pScene->LoadFromRaw(stream)) && !Failed(m_pScene->Show());
    if (stream != nullptr)
    {
        stream->Close();
        delete stream;
    }
    if (!ok)
        return nullptr;
    m_apLevel[0] = m_pScene.get();
    m_ppLevels = m_apLevel;
    m_nLevelCount = 1;
    m_nCurrentLevel = 0;
    return m_pScene.get();
}

FakeSoundTable* CSceneWorld::UseSounds(uint16_t count)
{
    // A second call destroys the earlier table, so pointers to it become invalid.
    m_pSoundTable = std::make_unique<FakeSoundTable>(this, count);
    return m_pSoundTable.get();
}

void CSceneWorld::Start(CHiddenObjectsScene* scene)
{
    scene->Activate(LEVEL_STATE_NOT_STARTED);
    // Taken after Activate, so that a restore returns to the step as it started.
    scene->TakeSnapshot();
}

void CSceneWorld::Frames(CHiddenObjectsScene* scene, int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_nTooltipBusy = 0;
        // Completion is checked before Update, so what an Update finishes counts a frame later. At
        // fade speed 0.25 a step takes six frames to end: four fading, one still busy, one to
        // change.
        m_nLevelDone = scene->CheckCompletion();
        scene->Update();
    }
}

ResultCode CSceneWorld::Click(CHiddenObjectsScene* scene, float x, float y)
{
    // Press and mouse positions are set together so both agree with the click. Success does not
    // mean an object was found: a click during a trigger's play succeeds and finds nothing.
    m_pPrivate->m_fPressX = x;
    m_pPrivate->m_fPressY = y;
    m_pPrivate->m_fMouseX = x;
    m_pPrivate->m_fMouseY = y;
    return scene->OnClick(x, y);
}
