/*
 * Draws a menu as layers of one mesh, each a subset shifted by its parallax factors and scaled by
 * its depth, with fixed parts on top. The layers, parts and origin come from the stream; the
 * models are loaded on Show. An animation is driven from outside: ResetProgress, then an Advance
 * call and a Render call per step, both sharing m_fProgress. The Render methods differ only in the
 * offset, zoom and skip flags they hand to RenderLayers.
 */
#include "game/widgets/screen_layered_menu.h"

#include "core/stream.h"
#include "engine3d/object.h"
#include "game/widgets/element_bodies.h"
#include "game/widgets/widget_world.h"
#include "game/world/game_data.h"
#include "present/element_kind.h"

#include <cmath>
#include <cstring>

namespace
{
// Progress per step at a timer factor of 1: slow takes about a hundred steps, fast ends on the
// third (0.5, 1.0, 1.5), since 1.0 itself does not pass the limit.
constexpr float kSlowSpeed = 0.01f;
constexpr float kFastSpeed = 0.5f;
constexpr float kHalfPi = 1.57079632679f;

template <typename T> bool ReadItem(CStream* stream, T* value)
{
    return stream->Read(value, sizeof(T), 1);
}

// Read field by field in stream order, so padding in the struct does not matter but the size of
// each field does.
bool ReadLayer(CStream* stream, LayeredMenuLayer* layer)
{
    return ReadItem(stream, &layer->m_nPart) && ReadItem(stream, &layer->m_bSkipA) &&
           ReadItem(stream, &layer->m_bSkipB) && stream->Read(layer->m_abReserved, 1, 2) &&
           ReadItem(stream, &layer->m_fDepth) && ReadItem(stream, &layer->m_fParallaxX) &&
           ReadItem(stream, &layer->m_fParallaxY);
}

// The whole record is consumed though only its leading bytes are kept, so the stream stands at the
// next record.
bool ReadPart(CStream* stream, uint32_t* subset)
{
    uint8_t record[LAYERED_PART_RECORD_SIZE];
    if (!stream->Read(record, 1, LAYERED_PART_RECORD_SIZE))
        return false;
    std::memcpy(subset, record, sizeof *subset);
    return true;
}

// count records read one by one, so that a count the file does not hold fails at its end instead of
// reserving memory for it.
template <typename T, typename Reader>
bool ReadRecords(CStream* stream, std::vector<T>* records, Reader reader)
{
    uint32_t count = 0;
    if (!ReadItem(stream, &count))
        return false;
    records->clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        T record{};
        if (!reader(stream, &record))
            return false;
        records->push_back(record);
    }
    return true;
}

} // namespace

CScreenLayeredMenu::CScreenLayeredMenu(CWorldPrivate* privateBlock, uint16_t id)
    : CManagedObject3D(privateBlock, id), m_fProgress(0.0f),
      m_fProgressCompanion(0.0f), m_vSlide{}, m_vOrigin{}, m_nSpare(0)
{
    m_nKind = ELEMENT_KIND_LAYERED_MENU;
}

CScreenLayeredMenu::~CScreenLayeredMenu() = default;

ResultCode CScreenLayeredMenu::Load()
{
    return LoadElementObjects(this);
}

// The lists are emptied with the base's resources, so a later load starts from nothing.
ResultCode CScreenLayeredMenu::Release()
{
    m_aLayers.clear();
    m_aParts.clear();
    return CManagedObject3D::Release();
}

ResultCode CScreenLayeredMenu::Show()
{
    if (Failed(LoadElementModels(this, u"%s_menu_%d.obj.3dx", u"%s_menu_%d.col.3dx")))
        return RESULT_FAIL;
    return CManagedObject::Show();
}

ResultCode CScreenLayeredMenu::Hide()
{
    return HideAndFreeMeshes(this);
}

// The reads must keep this order, as each starts where the last one ended. A failure part way
// leaves the lists filled as far as they were read.
ResultCode CScreenLayeredMenu::LoadFromRaw(CStream* stream)
{
    if (Failed(CManagedObject3D::LoadFromRaw(stream)))
        return RESULT_FAIL;
    if (!ReadRecords(stream, &m_aLayers, ReadLayer) || !ReadRecords(stream, &m_aParts, ReadPart) ||
        !stream->Read(m_vOrigin, sizeof(float), 2) || !ReadItem(stream, &m_nSpare))
        return RESULT_FAIL;
    return RESULT_OK;
}

void CScreenLayeredMenu::ResetProgress()
{
    m_fProgress = 0.0f;
    m_fProgressCompanion = 0.0f;
}

// True once when the progress passes 1; it then restarts at 0 and the excess is dropped. A Render
// call after that draws the animation's first step again, so the caller should change phase on
// true.
bool CScreenLayeredMenu::Advance(float speed)
{
    m_fProgress += TimerFactorOf(m_pPrivate) * speed;
    if (!(m_fProgress > 1.0f))
        return false;
    m_fProgress = 0.0f;
    return true;
}

bool CScreenLayeredMenu::AdvanceSlow()
{
    return Advance(kSlowSpeed);
}

bool CScreenLayeredMenu::AdvanceFast()
{
    return Advance(kFastSpeed);
}

// The sine rises fast and settles slowly. A layer of depth 0.5 grows from scale 1 through about
// 1.35 at half progress to 1.5.
void CScreenLayeredMenu::RenderZoomIn()
{
    const float offset[3] = {0.0f, 0.0f, 0.0f};
    RenderLayers(offset, std::sin(m_fProgress * kHalfPi), true, false);
}

// The zoom falls from 2 to 1, the resting zoom of the slide and parallax: depth 0.5 shrinks from
// scale 2 to 1.5.
void CScreenLayeredMenu::RenderZoomOut()
{
    const float offset[3] = {0.0f, 0.0f, 0.0f};
    RenderLayers(offset, 2.0f - std::sin(m_fProgress * kHalfPi), true, false);
}

void CScreenLayeredMenu::RenderSlide()
{
    const float offset[3] = {m_fProgress * m_vSlide[0], m_fProgress * m_vSlide[1], m_fProgress * m_vSlide[2]};
    RenderLayers(offset, 1.0f, true, false);
}

// The view direction serves as the offset, so layers with larger parallax factors move further as
// it changes.
void CScreenLayeredMenu::RenderParallax(bool skipA, bool skipB)
{
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    const float none[3] = {0.0f, 0.0f, 0.0f};
    RenderLayers(data != nullptr ? data->m_vViewDirection : none, 1.0f, skipA, skipB);
}

void CScreenLayeredMenu::DrawPart(uint32_t subset, float x, float y, float scale)
{
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    // The subset number comes from the stream, so it is checked against the mesh. The scene object
    // itself must already be known to exist, as RenderLayers ensures.
    if (data == nullptr || subset >= m_pSceneObject->GetSubsetCount())
        return;
    const float at[3] = {x, y, 0.0f};
    // Starting again from the camera matrix keeps one part's shift and scale from adding to the
    // next.
    m_pSceneObject->SetMatrix(data->m_mCamera);
    m_pSceneObject->Translate(at);
    m_pSceneObject->Scale(scale);
    m_pSceneObject->DrawSubset(subset);
}

void CScreenLayeredMenu::RenderLayers(const float* offset, float zoom, bool skipA, bool skipB)
{
    if (m_pSceneObject == nullptr)
        return;
    m_nLayersDrawn = 0;
    for (size_t i = 0; i < m_aLayers.size(); ++i)
    {
        const LayeredMenuLayer& layer = m_aLayers[i];
        if ((skipA && layer.m_bSkipA) || (skipB && layer.m_bSkipB))
            continue;
        // Bit i marks layer i as passed on for drawing: layers 0 and 2 give 5. Shifting a 32-bit
        // value by 32 or more is undefined, so later layers are drawn but not recorded.
        if (i < 32)
            m_nLayersDrawn |= 1u << i;
        // With parallax 20, offset 0.5 and origin 100, x is 110; zoom 1 and depth 0.25 give scale
        // 1.25. Depth 0 ignores the zoom.
        DrawPart(layer.m_nPart, layer.m_fParallaxX * offset[0] + m_vOrigin[0],
                 layer.m_fParallaxY * offset[1] + m_vOrigin[1], 1.0f + zoom * layer.m_fDepth);
    }
    // Drawn after the layers, at the origin and at scale 1, whatever the offset and zoom.
    for (uint32_t subset : m_aParts)
        DrawPart(subset, m_vOrigin[0], m_vOrigin[1], 1.0f);
}
