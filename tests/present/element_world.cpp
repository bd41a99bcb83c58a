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
    Model3dxFixture model;
    for (const ElementQuad& quad : quads)
    {
        Model3dxSubset subset;
        subset.firstVertex = static_cast<uint32_t>(model.vertices.size());
        subset.vertexCount = 4;
        subset.firstIndex = static_cast<uint32_t>(model.indices.size());
        subset.indexCount = 6;
        subset.primitiveCount = 2;
        subset.textureName = quad.texture;
        const float corners[4][4] = {{quad.x0, quad.y0, 0, 0},
                                     {quad.x1, quad.y0, 1, 0},
                                     {quad.x0, quad.y1, 0, 1},
                                     {quad.x1, quad.y1, 1, 1}};
        for (const auto& corner : corners)
        {
            Model3dxVertex vertex;
            vertex.position[0] = corner[0];
            vertex.position[1] = corner[1];
            vertex.position[2] = quad.z;
            vertex.color = 0xFFFFFFFF;
            vertex.uv[0] = corner[2];
            vertex.uv[1] = corner[3];
            model.vertices.push_back(vertex);
        }
        for (uint32_t index : {0u, 1u, 2u, 2u, 1u, 3u})
            model.indices.push_back(index);
        model.subsets.push_back(subset);
    }
    return Encode3dx(model, C3DX_LAYOUT_16);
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
