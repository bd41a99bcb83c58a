/*
 * Manages the renderer-independent storage of a mesh: texture stages, materials, index buffer,
 * colour and point size. Init must run before the matrix is used, and Create needs a registered
 * engine, because index buffers are made and released through it. ReleaseBuffers empties the mesh
 * but keeps the object, so Create can fill it again.
 */
#include "engine3d/object.h"

#include "core/math3d.h"
#include "engine3d/camera.h"
#include "engine3d/engine.h"
#include "engine3d/object_index.h"

#include <cstring>
#include <new>

C3DObject::C3DObject(CWorldPrivate* privateBlock)
    : C3DNode(privateBlock), m_nColor(0xFFFFFFFFu), m_nVertexCount(0), m_nSubsetCount(0),
      m_szFileName(nullptr), m_nFormat(0), m_nRenderFlags(0), m_pOwnIndex(nullptr), m_pIndex(nullptr),
      m_ppTextures(nullptr), m_pMaterials(nullptr), m_fPointSize(0.0f), m_p3DEngine(nullptr)
{
    // Usable only after Init, which the engine runs at registration.
    std::memset(m_mMatrix, 0, sizeof(m_mMatrix));
    m_pMatrix = nullptr;
}

C3DObject::~C3DObject()
{
    // Only the arrays go here. Texture uses and the index buffer are given back by ReleaseBuffers,
    // which has to run earlier.
    delete[] m_ppTextures;
    delete[] m_pMaterials;
    delete[] m_szFileName;
}

ResultCode C3DObject::Init()
{
    SetPointSize(1.0f);
    m_pMatrix = m_mMatrix;
    m_pPrivate->m_p3DMath->MatrixIdentity(m_mMatrix);
    if (m_nRenderFlags & RENDER_OBJECT_COLOR)
        m_nFormat |= OBJECT_FORMAT_DYNAMIC;
    return RESULT_OK;
}

ResultCode C3DObject::ReleaseBuffers()
{
    // The buffer in use may be another than the own one, so it is just forgotten; only the own one
    // is released.
    m_pIndex = nullptr;
    if (m_pOwnIndex != nullptr)
    {
        C3DObjectIndex* own = m_pOwnIndex;
        // Cleared before the release, so a failure cannot leave a pointer that a later call would
        // release again. That failure also returns before the textures and materials are touched.
        m_pOwnIndex = nullptr;
        if (m_p3DEngine == nullptr || Failed(m_p3DEngine->ReleaseObjectIndex(own)))
            return RESULT_FAIL;
    }
    if (m_ppTextures != nullptr)
    {
        for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
        {
            ReleaseTexture(subset, 0);
            ReleaseTexture(subset, 1);
        }
    }
    delete[] m_ppTextures;
    m_ppTextures = nullptr;
    delete[] m_pMaterials;
    m_pMaterials = nullptr;
    m_nSubsetCount = 0;
    m_nVertexCount = 0;
    m_pMatrix = m_mMatrix;
    m_pPrivate->m_p3DMath->MatrixIdentity(m_mMatrix);
    return RESULT_OK;
}

ResultCode C3DObject::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    // 16-bit indices cannot number this many vertices, so the 32-bit format replaces them even if
    // the caller asked for 16.
    if (vertexCount > 65535)
        m_nFormat = (m_nFormat & ~static_cast<uint32_t>(OBJECT_FORMAT_INDEX16)) | OBJECT_FORMAT_INDEX32;

    // Entries of the old stages give their texture uses back before the array goes.
    if (m_ppTextures != nullptr)
    {
        // This loop needs the old subset count and must run before the count is overwritten below.
        for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
        {
            ReleaseTexture(subset, 0);
            ReleaseTexture(subset, 1);
        }
    }
    m_nVertexCount = vertexCount;
    m_nSubsetCount = subsetCount;

    delete[] m_ppTextures;
    // Two stages per subset, all starting null: subset 3, stage 1 is entry 7.
    m_ppTextures = new (std::nothrow) C3DTexture*[2 * static_cast<size_t>(subsetCount)]();
    if (m_ppTextures == nullptr)
    {
        // A zero count keeps later loops and GetMaterial from indexing arrays that do not match
        // it.
        m_nSubsetCount = 0;
        return RESULT_FAIL;
    }
    delete[] m_pMaterials;
    m_pMaterials = new (std::nothrow) C3DMaterial[subsetCount];
    if (m_pMaterials == nullptr)
    {
        m_nSubsetCount = 0;
        return RESULT_FAIL;
    }
    for (uint32_t subset = 0; subset < subsetCount; ++subset)
        SetDefaultMaterial(&m_pMaterials[subset]);

    if (m_pOwnIndex != nullptr)
    {
        C3DObjectIndex* own = m_pOwnIndex;
        if (m_pIndex == own)
            m_pIndex = nullptr;
        m_pOwnIndex = nullptr;
        if (m_p3DEngine == nullptr || Failed(m_p3DEngine->ReleaseObjectIndex(own)))
            return RESULT_FAIL;
    }

    // An explicit format bit decides first. Without one the index count does: 65535 indices get
    // 16-bit entries, 65536 get 32-bit ones.
    uint32_t kind;
    if (m_nFormat & OBJECT_FORMAT_INDEX16)
        kind = INDEX_KIND_16;
    else if (m_nFormat & OBJECT_FORMAT_INDEX32)
        kind = INDEX_KIND_32;
    else
        kind = indexCount > 65535 ? INDEX_KIND_32 : INDEX_KIND_16;

    if (m_p3DEngine == nullptr)
        return RESULT_FAIL;
    C3DObjectIndex* index = m_p3DEngine->CreateObjectIndex(indexCount, kind);
    if (index == nullptr)
        return RESULT_FAIL;
    // Stored before its own Create runs, so if that fails the buffer is still owned and
    // ReleaseBuffers can give it back.
    m_pOwnIndex = index;
    m_pIndex = index;
    return index->Create(subsetCount, indexCount);
}

void C3DObject::SetAlpha(uint8_t alpha)
{
    // Alpha 0x80 on colour 0xFF112233 gives 0x80112233.
    m_nColor = static_cast<uint32_t>(alpha) << 24 | (m_nColor & 0x00FFFFFFu);
}

void C3DObject::SetColor(uint32_t color)
{
    m_nColor = color;
}

ResultCode C3DObject::BeginDraw()
{
    // Without an engine or camera the projection stays as it is and the call still succeeds.
    if (m_p3DEngine != nullptr && m_p3DEngine->GetCamera() != nullptr)
        m_p3DEngine->GetCamera()->Set3DProjection();
    return RESULT_OK;
}

void C3DObject::SetPointSize(float factor)
{
    // The minimum is not added back: limits 1 and 65 with factor 0.5 give 32.
    m_fPointSize = (m_pPrivate->m_fPointSpriteMaxSize - m_pPrivate->m_fPointSpriteMinSize) * factor;
}
