/*
 * Builds the world that the scene-element tests run in and takes an element through its loading
 * steps. The constructor wires a math object, a recording engine and the game data block into the
 * private data, so an element finds them there. OpenArchive must come before records or models are
 * read, because it writes the archive and hands over its path and entry finder. Streams returned
 * from here belong to the caller, who ends them with CloseStream.
 */
#include "tests/present/element_world.h"

#include "core/math3d.h"
#include "core/program_key.h"
#include "core/stream_file.h"
#include "engine3d/object_file.h"
#include "present/managed_object3d.h"

#include <new>

const char ELEMENT_TEST_TAG[] = "Vantermoorlock";

std::string QuadModel(const std::vector<ElementQuad>& quads)
{
    return Encode3dx(MakeQuadsModel(quads), C3DX_LAYOUT_16);
}

CElementWorld::CElementWorld() : m_GameData(), m_pEngine(nullptr)
{
    C3DMath* math = new C3DMath();
    m_p3DMath = math;
    m_pPrivate->m_p3DMath = math;
    m_pPrivate->m_nMaxTextureWidth = 2048;
    m_pPrivate->m_nMaxTextureHeight = 2048;
    m_pEngine = new C3DEngineRecording(m_pPrivate);
    m_pEngine->Load(nullptr);
    m_p3DEngine = m_pEngine;

    m_GameData.m_fBackgroundTextureWidth = ELEMENT_DEFAULT_REF_WIDTH;
    m_GameData.m_fBackgroundTextureHeight = ELEMENT_DEFAULT_REF_HEIGHT;
    math->MatrixIdentity(m_GameData.m_mCamera);
    math->MatrixIdentity(m_GameData.m_mFitView);
    m_pPrivate->m_pGameData = &m_GameData;
}

CElementWorld::~CElementWorld()
{
    // The engine goes first, then both pointers are cleared, so that Unload meets neither a
    // deleted engine nor the data block, which is a member of this object.
    m_pEngine->Release();
    delete m_pEngine;
    m_p3DEngine = nullptr;
    m_pPrivate->m_pGameData = nullptr;
    Unload();
}

bool CElementWorld::OpenArchive(const std::vector<PakInput>& entries)
{
    m_dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
    if (Failed(SetParameters(nullptr, nullptr, nullptr, m_dir.WideFile("main.pak").c_str(), 0,
                             FindPackerEntry, nullptr)))
        return false;
    SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"Data\\", 0);
    return true;
}

CStream* CElementWorld::OpenRecord(const WCHAR* name)
{
    return LoadRawFile(name, RAW_FILE_VERSION, ELEMENT_TEST_TAG, 0);
}

CStream* CElementWorld::OpenProfile(const std::string& name, bool write)
{
    CStream* stream = new CStreamFile(write ? STREAM_WRITE : STREAM_READ, m_dir.WideFile(name).c_str());
    if (Failed(stream->Open()))
    {
        // A stream that did not open is freed here, so null leaves the caller nothing to close.
        delete stream;
        return nullptr;
    }
    return stream;
}

ResultCode PrepareElement(CElementWorld* world, CManagedObject3D* element, const WCHAR* record,
                          const WCHAR* sceneModel, const WCHAR* collisionModel)
{
    ResultCode result = element->Load();
    if (Failed(result))
        return result;
    CStream* stream = world->OpenRecord(record);
    if (stream == nullptr)
        return RESULT_MISSING;
    result = element->LoadFromRaw(stream);
    // Closing before the result is checked frees the stream on the failure path too.
    CloseStream(stream);
    if (Failed(result))
        return result;
    result = element->LoadObjectFromPacker(element->m_pSceneObject, sceneModel);
    if (Failed(result))
        return result;
    return element->LoadObjectFromPacker(element->m_pCollisionObject, collisionModel);
}

void CloseStream(CStream* stream)
{
    if (stream == nullptr)
        return;
    stream->Close();
    delete stream;
}
