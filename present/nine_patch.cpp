/*
 * Keeps one object of nine textured quads and lays them out as a frame whose corners keep the
 * border's size. Create makes the object, its batches and its textures; SetRect then writes the
 * vertices and can be called again for a new size; Draw hands over the colour and matrix and draws
 * the nine quads at once. m_pObject is null before Create and after a failed one, and then Draw
 * fails and SetRect only computes the rectangle.
 */
#include "present/nine_patch.h"

#include "core/world.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"

#include <cmath>

namespace
{
constexpr uint32_t kFormat = 0x28010;
constexpr uint32_t kRenderFlags = 0x20C29;
constexpr uint32_t kVerticesPerQuad = 4;

// Halves go down: 2.5 gives 2, -2.5 gives -3.
float Snap(float value)
{
    return std::ceil(value - 0.5f);
}

} // namespace

CNinePatch::CNinePatch(CWorldPrivate* privateBlock)
    : C3DNode(privateBlock), m_nColor(0xFFFFFFFF), m_pObject(nullptr), m_fWidth(0.0f), m_fHeight(0.0f)
{
}

ResultCode CNinePatch::Init()
{
    return RESULT_OK;
}

ResultCode CNinePatch::ReleaseBuffers()
{
    if (m_pObject != nullptr)
    {
        if (C3DEngine* engine = WorldEngine(m_pPrivate))
            engine->ReleaseObject(m_pObject);
        m_pObject = nullptr;
    }
    return RESULT_OK;
}

void CNinePatch::Reserved13() {}

ResultCode CNinePatch::Draw()
{
    if (m_pObject == nullptr)
        return RESULT_FAIL;
    m_pObject->SetColor(m_nColor);
    m_pObject->SetMatrixPointer(m_pMatrix);
    return m_pObject->Draw();
}

void CNinePatch::DrawSubset(uint32_t) {}

void CNinePatch::SetTextureAll(C3DTexture*, uint32_t) {}

void CNinePatch::SetTexture(C3DTexture*, uint32_t, uint32_t) {}

void CNinePatch::SetAlpha(uint8_t alpha)
{
    // Only the top byte changes: alpha 0x80 turns 0xFFFFFFFF into 0x80FFFFFF.
    m_nColor = (m_nColor & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

void CNinePatch::SetColor(uint32_t color)
{
    m_nColor = color;
}

ResultCode CNinePatch::Create(C3DTexture* const* textures)
{
    // A repeated Create gives the former object back first.
    ReleaseBuffers();
    C3DEngine* engine = WorldEngine(m_pPrivate);
    m_pObject = engine != nullptr ? engine->CreateObject(kFormat, kRenderFlags) : nullptr;
    if (m_pObject == nullptr)
        return RESULT_FAIL;
    // Four vertices and four indices for each quad, 36 of both.
    const uint32_t count = NINE_PATCH_PARTS * kVerticesPerQuad;
    if (Failed(m_pObject->Create(NINE_PATCH_PARTS, count, count)) || Failed(m_pObject->Lock()))
    {
        ReleaseBuffers();
        return RESULT_FAIL;
    }
    m_pObject->SetSequentialIndices();
    for (uint32_t k = 0; k < NINE_PATCH_PARTS; ++k)
    {
        // Quad k owns vertices and indices 4k to 4k + 3, so one sequential run of indices serves
        // all nine.
        const uint32_t first = kVerticesPerQuad * k;
        m_pObject->SetBatch(k, first, kVerticesPerQuad, first, kVerticesPerQuad, 2, 0, 1, -1);
        m_pObject->SetIndexRange(first, kVerticesPerQuad);
        m_pObject->SetTexture(textures != nullptr ? textures[k] : nullptr, k, 0);
    }
    m_pObject->Unlock(0);
    return RESULT_OK;
}

float CNinePatch::RepeatCount(float length, bool horizontal) const
{
    // SetRect has already checked m_pObject before it calls this.
    C3DTexture* edge = m_pObject->GetTexture(NINE_PATCH_UPPER_EDGE, 0);
    const uint16_t side = edge == nullptr ? 0 : horizontal ? edge->GetWidth() : edge->GetHeight();
    if (side == 0)
        return 1.0f;
    // A length of 100 over a picture 32 wide is 3.125 and gives 3, so the picture is repeated a
    // whole number of times.
    return Snap(length / static_cast<float>(side));
}

void CNinePatch::WriteQuad(uint32_t subset, const Quad& q, uint32_t color)
{
    const uint32_t v = kVerticesPerQuad * subset;
    m_pObject->SetVertex(v, q.m_fLeft, q.m_fTop, 0.0f, color, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    m_pObject->SetVertex(v + 1, q.m_fRight, q.m_fTop, 0.0f, color, q.m_fU, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    m_pObject->SetVertex(v + 2, q.m_fLeft, q.m_fBottom, 0.0f, color, 0.0f, q.m_fV, 0.0f, 0.0f, 0.0f, 0);
    m_pObject->SetVertex(v + 3, q.m_fRight, q.m_fBottom, 0.0f, color, q.m_fU, q.m_fV, 0.0f, 0.0f, 0.0f, 0);
}

NinePatchRect CNinePatch::SetRect(float width, float height, float border, uint32_t color)
{
    m_fWidth = width;
    m_fHeight = height;
    // The two sides are snapped separately, yet a whole width is kept: 101 gives -51 and 50.
    const float x0 = Snap(-width / 2.0f), x3 = Snap(width / 2.0f);
    float y0 = Snap(-height / 2.0f), y3 = Snap(height / 2.0f);
    const float b = Snap(border);
    const float x1 = x0 + b, x2 = x3 - b;
    float y1 = y0 + b, y2 = y3 - b;
    if (m_pObject == nullptr || Failed(m_pObject->Lock()))
        return NinePatchRect{x0, y0, x3, y3};
    const float nu = RepeatCount(x2 - x1, true);
    // For a short frame this length is zero or negative, and nv is then not used.
    const float nv = RepeatCount(y2 - y1, false);

    if (y1 < y2)
    {
        WriteQuad(3, {x0, y1, x1, y2, 1.0f, nv}, color);
        WriteQuad(4, {x1, y1, x2, y2, nu, nv}, color);
        WriteQuad(5, {x2, y1, x3, y2, 1.0f, nv}, color);
    }
    else
    {
        // With its corners all at one point the middle row has no area, so the single draw of nine
        // subsets shows nothing there.
        for (uint32_t subset = 3; subset <= 5; ++subset)
            WriteQuad(subset, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, color);
        // The two rows move apart until they meet at the middle line.
        const float d = (y1 - y2) / 2.0f;
        // Height 20 with border 16 has y1 = 6 and y2 = -6, so d = 6: the outer edges go to -16 and
        // 16 and the rows meet at 0. The returned rectangle is then 32 high while m_fHeight stays
        // 20.
        y0 -= d;
        y1 = y0 + b;
        y3 += d;
        y2 = y3 - b;
    }
    WriteQuad(0, {x0, y0, x1, y1, 1.0f, 1.0f}, color);
    WriteQuad(1, {x1, y0, x2, y1, nu, 1.0f}, color);
    WriteQuad(2, {x2, y0, x3, y1, 1.0f, 1.0f}, color);
    WriteQuad(6, {x0, y2, x1, y3, 1.0f, 1.0f}, color);
    WriteQuad(7, {x1, y2, x2, y3, nu, 1.0f}, color);
    WriteQuad(8, {x2, y2, x3, y3, 1.0f, 1.0f}, color);
    m_pObject->Unlock(0);
    return NinePatchRect{x0, y0, x3, y3};
}
