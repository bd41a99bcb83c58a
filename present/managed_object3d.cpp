/*
 * Looks after what a 3D element owns: two engine objects, made by Load and given back by Release,
 * and the heap arrays of parts, part order and snapshot words. The arrays are filled when records
 * are read and freed here, through FreeArrays, by both Release and the destructor. The destructor
 * leaves the engine objects alone, so Release has to run before the element is destroyed. Freed
 * pointers are set to null, and the other methods take null to mean that nothing is held.
 */
#include "present/managed_object3d.h"

#include "core/stubs.h"
#include "core/world.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "present/element_game_data.h"
#include "present/element_kind.h"

#include <cstdlib>

namespace
{
constexpr uint32_t kObjectFormat = OBJECT_FORMAT_DYNAMIC | OBJECT_FORMAT_INDEX16 | OBJECT_FORMAT_COLOR_TEX;
constexpr uint32_t kSceneRenderFlags = RENDER_OBJECT_COLOR | RENDER_TEXTURE_STAGE0 | RENDER_STATES_PER_DRAW |
                                       RENDER_COLOR_MATERIAL | RENDER_ALPHA_BLEND | RENDER_LIGHTS;
// Differs from the scene flags only in having the wireframe flag where they have the texture
// stage: 0x20C29 - 0x800 + 0x4000 = 0x24429.
constexpr uint32_t kCollisionRenderFlags = RENDER_OBJECT_COLOR | RENDER_WIREFRAME | RENDER_STATES_PER_DRAW |
                                           RENDER_COLOR_MATERIAL | RENDER_ALPHA_BLEND | RENDER_LIGHTS;
// The build stops here if a change to a flag's value would alter one of these combinations.
static_assert(kObjectFormat == 0x28010, "element objects: dynamic, 16-bit indices, colour and uv");
static_assert(kSceneRenderFlags == 0x20C29, "scene object render flags");
static_assert(kCollisionRenderFlags == 0x24429, "collision object render flags");

} // namespace

CManagedObject3D::CManagedObject3D(CWorldPrivate* privateBlock, uint16_t id)
    : CManagedObject(privateBlock, id), m_fRefWidth(ELEMENT_DEFAULT_REF_WIDTH),
      m_fRefHeight(ELEMENT_DEFAULT_REF_HEIGHT), m_fFade(0.0f), m_nKindValue(0), m_pSceneObject(nullptr),
      m_pCollisionObject(nullptr), m_pParts(nullptr), m_pPartOrder(nullptr), m_nPartCount(0),
      m_pSnapshot(nullptr), m_nRecordValue(0), m_nSnapshotCount(0)
{
    // Set in the body because the field belongs to the base class, whose constructor has just made
    // it the plain kind.
    m_nKind = ELEMENT_KIND_3D;
    // Without game data the default reference size from the initialisers stands. Either way
    // LoadFromRaw later overwrites it with the size in the record.
    if (const ElementGameData* data = GetElementGameData(privateBlock))
    {
        m_fRefWidth = data->m_fBackgroundTextureWidth;
        m_fRefHeight = data->m_fBackgroundTextureHeight;
    }
}

CManagedObject3D::~CManagedObject3D()
{
    FreeArrays();
}

ResultCode CManagedObject3D::Load()
{
    if (Failed(CManagedObject::Load()))
        return RESULT_FAIL;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    // Stored over whatever the pointer held, so a second Load needs a Release before it.
    m_pSceneObject = engine->CreateObject(kObjectFormat, kSceneRenderFlags);
    if (m_pSceneObject == nullptr)
        return RESULT_FAIL;
    m_pCollisionObject = engine->CreateObject(kObjectFormat, kCollisionRenderFlags);
    return m_pCollisionObject != nullptr ? RESULT_OK : RESULT_FAIL;
}

ResultCode CManagedObject3D::Release()
{
    if (C3DEngine* engine = WorldEngine(m_pPrivate))
    {
        // Each pointer is tested by itself, because Load may have stopped after making only the
        // scene object.
        if (m_pSceneObject != nullptr)
            engine->ReleaseObject(m_pSceneObject);
        if (m_pCollisionObject != nullptr)
            engine->ReleaseObject(m_pCollisionObject);
    }
    // Cleared so that a repeated Release gives nothing back twice, and so that HitTestPart and
    // SceneSubsetCount see that the objects are gone.
    m_pSceneObject = nullptr;
    m_pCollisionObject = nullptr;
    FreeArrays();
    return Failed(CManagedObject::Release()) ? RESULT_FAIL : RESULT_OK;
}

void CManagedObject3D::PlaySounds()
{
    StubEmpty();
}

ResultCode CManagedObject3D::Activate(uint32_t state)
{
    return StubReturnZeroArg1(state);
}

void CManagedObject3D::Reset()
{
    StubEmpty();
}

bool CManagedObject3D::StartsAtTop()
{
    return StubReturnFalse();
}

bool CManagedObject3D::IsPinnedToMinX()
{
    return StubReturnFalse();
}

bool CManagedObject3D::IsPinnedToMinY()
{
    return StubReturnFalse();
}

uint32_t CManagedObject3D::SceneSubsetCount() const
{
    return m_pSceneObject != nullptr ? m_pSceneObject->GetSubsetCount() : 0;
}

void CManagedObject3D::FreeSnapshot()
{
    // Freeing null does nothing, so this may run without a snapshot. The pointer and its word
    // count are cleared together, so the count never outlives the words.
    std::free(m_pSnapshot);
    m_pSnapshot = nullptr;
    m_nSnapshotCount = 0;
}

void CManagedObject3D::FreeArrays()
{
    // Pairs with the calloc in CopyToHeap. The part count is not touched, so code that indexes the
    // parts has to ask PartsHeld, which answers 0 from here on.
    std::free(m_pParts);
    m_pParts = nullptr;
    std::free(m_pPartOrder);
    m_pPartOrder = nullptr;
    FreeSnapshot();
}
