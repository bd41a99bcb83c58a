/*
 * Draws an indexed object subset by subset through OpenGL's fixed pipeline. A subset is mapped to
 * its batch, culling and texture stages follow from the batch and the render flags, and then
 * either the batch's display list is called or the client arrays are set for the index buffer's
 * draw. Unlock fills those lists by running DrawBatchImmediate for the batches. BeginDraw and
 * PopMatrix bracket the drawing and must stay paired; a caller that uses PrepareSubset and
 * DrawPreparedSubset closes with EndDraw instead.
 */
#include "render_gl/object_gl.h"

#include "core/world_private.h"
#include "engine3d/texture.h"
#include "render_gl/engine_gl_data.h"
#include "render_gl/gl_colour.h"
#include "render_gl/gl_state.h"
#include "render_gl/index_gl.h"

#include "render_gl/gl_states.h"

#include <GL/glew.h>

C3DObjectOpenGL12::C3DObjectOpenGL12(CWorldPrivate* privateBlock, const C3DVertexLayout& layout)
    : C3DObjectVertices(privateBlock, layout, VERTEX_CODING_SWAP_RED_BLUE | VERTEX_CODING_FLIP_V)
{
}

C3DEngineOpenGL12Data* C3DObjectOpenGL12::Data() const
{
    return OpenGLData(m_pPrivate);
}

// The cast is unchecked, so m_pIndex has to be an OpenGL index buffer or null; null stays null,
// which Unlock tests for.
C3DObjectIndexOpenGL12* C3DObjectOpenGL12::IndexGL() const
{
    return static_cast<C3DObjectIndexOpenGL12*>(m_pIndex);
}

void C3DObjectOpenGL12::SetCulling(uint32_t cullMode) const
{
    // Back faces are the ones dropped below, so the winding to cull is chosen by naming the
    // opposite one as front: to cull counter-clockwise faces, clockwise is made the front.
    switch (EffectiveCullMode(cullMode))
    {
    case CULL_CCW:
        GLStates(Data()).Enable(GL_CULL_FACE);
        GLStates(Data()).FrontFace(GL_CW);
        break;
    case CULL_CW:
        GLStates(Data()).Enable(GL_CULL_FACE);
        GLStates(Data()).FrontFace(GL_CCW);
        break;
    default:
        GLStates(Data()).Disable(GL_CULL_FACE);
        GLStates(Data()).FrontFace(GL_CW);
        break;
    }
    GLStates(Data()).CullFace(GL_BACK);
}

void C3DObjectOpenGL12::DisableTexturing() const
{
    // The mask 0 exempts no unit, unlike the mask of StageUnits in ApplyTextureStages.
    DisableTextureUnits(Data(), 0);
}

uint32_t C3DObjectOpenGL12::StageUnits(uint32_t batch) const
{
    const uint32_t flags = m_nRenderFlags;
    if ((flags & RENDER_WIREFRAME) != 0 || m_ppTextures == nullptr || batch >= m_nSubsetCount)
        return 0;
    uint32_t stages = 0;
    // Each batch owns two neighbouring texture slots: batch 3 uses slots 6 and 7. With both set
    // the mask is 3, with slot 7 alone it is 2. The flag for both stages wins over the one for
    // stage 0.
    if ((flags & RENDER_TEXTURE_STAGES01) != 0)
        stages = (m_ppTextures[2 * batch] != nullptr ? 1u : 0u) |
                 (m_ppTextures[2 * batch + 1] != nullptr ? 2u : 0u);
    else if ((flags & RENDER_TEXTURE_STAGE0) != 0)
        stages = m_ppTextures[2 * batch] != nullptr ? 1u : 0u;
    // With one unit every stage lands on it.
    const C3DEngineOpenGL12Data* data = Data();
    return data != nullptr && data->m_bMultitexture ? stages : (stages != 0 ? 1u : 0u);
}

void C3DObjectOpenGL12::ApplyTextureStages(uint32_t batch) const
{
    // Texturing goes off on every unit that no stage switches on again; the state that follows is the same
    // as switching all off first, without turning units off and on for every draw.
    DisableTextureUnits(Data(), StageUnits(batch));
    const uint32_t flags = m_nRenderFlags;
    // The same test as in StageUnits, which gave the mask 0 for these cases, so leaving here keeps
    // texturing off.
    if ((flags & RENDER_WIREFRAME) != 0 || m_ppTextures == nullptr || batch >= m_nSubsetCount)
        return;
    if ((flags & RENDER_TEXTURE_STAGES01) != 0)
    {
        for (uint32_t stage = 0; stage < 2; ++stage)
            if (C3DTexture* texture = m_ppTextures[2 * batch + stage])
                texture->ApplyStageStates(flags, stage);
    }
    else if ((flags & RENDER_TEXTURE_STAGE0) != 0)
    {
        if (C3DTexture* texture = m_ppTextures[2 * batch])
            texture->ApplyStageStates(flags, 0);
    }
}

void C3DObjectOpenGL12::UseObjectColour() const
{
    GLfloat colour[4];
    ColourToFloats(m_nColor, colour);
    GLStates(Data()).Colour(colour);
}

void C3DObjectOpenGL12::SetArrayPointers(uint32_t first)
{
    SetVertexPointer(first);
    // The object colour takes the place of the colour array.
    if ((m_nRenderFlags & RENDER_OBJECT_COLOR) != 0)
        GLStates(Data()).SetClientArray(GL_COLOR_ARRAY, false);
    else
        SetColorPointer(first);
    SetNormalPointer(first);
    SetTexCoordPointer(first);
}

void C3DObjectOpenGL12::DrawArrays(const C3DBatch* record)
{
    // A batch of no primitives draws nothing: its arrays and the states asked are left for the next draw.
    if (IndexCountForPrimitives(record->m_nPrimitiveType, record->m_nPrimitiveCount) == 0)
        return;
    // The arrays start at the batch's first vertex, so its indices count from there: with first
    // vertex 100, index 5 reads vertex 105.
    SetArrayPointers(record->m_nFirstVertex);
    if ((m_nRenderFlags & RENDER_OBJECT_COLOR) != 0)
        UseObjectColour();
    // Comes last before the draw, once the array switches and the colour have been asked for.
    GLStates(Data()).Flush();
    m_pIndex->DrawBatch(record);
}

// Expects BeginDraw to have placed the matrix. A subset without a batch is skipped silently.
void C3DObjectOpenGL12::DrawOneSubset(uint32_t subset, bool withStates)
{
    uint32_t batch = 0;
    const C3DBatch* record = SubsetBatch(m_pIndex, subset, &batch);
    if (record == nullptr)
        return;
    if (withStates)
    {
        SetCulling(record->m_nCullMode);
        ApplyTextureStages(batch);
    }
    // A compiled list is preferred; id 0 means none and leads to the client arrays. The second
    // argument tells whether the layout has a specular colour, because such a list also changes
    // the specular material.
    if (const uint32_t list = IndexGL()->GetListId(batch))
        GLStates(Data()).CallList(list, GetLayout().m_nSpecular >= 0);
    else
        DrawArrays(record);
}

ResultCode C3DObjectOpenGL12::Draw()
{
    const bool states = (m_nRenderFlags & RENDER_STATES_PER_DRAW) != 0;
    if (states)
        ApplyRenderStates();
    BeginDraw();
    // Each subset switches texturing off before its own stages; an object without subsets still does.
    if (m_nSubsetCount == 0)
        DisableTexturing();
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
        DrawOneSubset(subset, true);
    if (states)
        SetDefaultDepthState();
    PopMatrix();
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::DrawSubset(uint32_t subset)
{
    uint32_t batchOfSubset = 0;
    const bool states = (m_nRenderFlags & RENDER_STATES_PER_DRAW) != 0;
    if (states)
        ApplyRenderStates();
    BeginDraw();
    // DrawOneSubset returns before its texture stages when there is no batch, so texturing is
    // switched off here for that case.
    if (SubsetBatch(m_pIndex, subset, &batchOfSubset) == nullptr)
        DisableTexturing();
    DrawOneSubset(subset, true);
    if (states)
        SetDefaultDepthState();
    PopMatrix();
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::BeginDraw()
{
    C3DObject::BeginDraw();
    // The object's matrix goes onto the frame's view, which a screen element may have replaced.
    GLStates(Data()).RestoreFrameView();
    // The matrix mode must be set before the push, since push and multiply act on the current
    // stack. The multiply puts the object's matrix to the right of the view: vertices go through
    // the object's matrix first. PopMatrix undoes the push.
    GLStates(Data()).MatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(m_pMatrix);
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::DrawGeometry()
{
    // Leaves culling, texturing and render states as the caller set them; the object adds its
    // matrix and its geometry.
    BeginDraw();
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
        DrawOneSubset(subset, false);
    PopMatrix();
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::DrawSubsetGeometry(uint32_t subset)
{
    BeginDraw();
    DrawOneSubset(subset, false);
    PopMatrix();
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::PrepareSubset(uint32_t subset)
{
    if ((m_nRenderFlags & RENDER_STATES_PER_DRAW) != 0)
        ApplyRenderStates();
    // The pushed matrix stays in place after the return, even when the subset has no batch, so
    // EndDraw has to follow in either case.
    BeginDraw();
    uint32_t batch = 0;
    const C3DBatch* record = SubsetBatch(m_pIndex, subset, &batch);
    if (record == nullptr)
        return RESULT_OK;
    SetCulling(record->m_nCullMode);
    SetArrayPointers(record->m_nFirstVertex);
    ApplyTextureStages(batch);
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::DrawPreparedSubset(uint32_t subset, uint32_t, uint32_t, uint32_t, uint32_t)
{
    const C3DBatch* record = m_pIndex != nullptr ? m_pIndex->GetBatchAddress(subset) : nullptr;
    if (record == nullptr)
        return RESULT_OK;
    // The culling, arrays and textures set by PrepareSubset are still in force, so just the list
    // or the indexed draw is left to do.
    if (const uint32_t list = IndexGL()->GetListId(subset))
    {
        GLStates(Data()).CallList(list, GetLayout().m_nSpecular >= 0);
        return RESULT_OK;
    }
    if ((m_nRenderFlags & RENDER_OBJECT_COLOR) != 0)
        UseObjectColour();
    GLStates(Data()).Flush();
    m_pIndex->DrawBatch(record);
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::EndDraw(uint32_t)
{
    // Puts the depth states back under the same flag that made PrepareSubset change them, then
    // drops the matrix that it pushed.
    if ((m_nRenderFlags & RENDER_STATES_PER_DRAW) != 0)
        SetDefaultDepthState();
    PopMatrix();
    return RESULT_OK;
}

ResultCode C3DObjectOpenGL12::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    // Whatever failure code the base gives, the caller gets RESULT_FAIL.
    return Failed(C3DObject::Create(subsetCount, vertexCount, indexCount)) ? RESULT_FAIL : RESULT_OK;
}

ResultCode C3DObjectOpenGL12::Unlock(uint8_t recordStates)
{
    C3DObjectPrivate::Unlock(recordStates);
    C3DObjectIndexOpenGL12* index = IndexGL();
    if (index == nullptr)
        return RESULT_OK;
    // Dynamic objects, and unlocks with recordStates 0, skip the compilation and go straight to
    // the index buffer's unlock.
    if ((m_nFormat & OBJECT_FORMAT_DYNAMIC) == 0 && recordStates)
    {
        // Lists of an earlier unlock hold the old geometry, so they go before new ones are made.
        index->DeleteLists();
        ApplyRenderStates();
        BeginDraw();
        GLStates(Data()).MatrixMode(GL_MODELVIEW);
        // A second push on top of the one in BeginDraw, so the identity does not overwrite the
        // object's matrix; two pops follow below.
        glPushMatrix();
        glLoadIdentity();
        const uint32_t count = m_nSubsetCount;
        // One block of consecutive names serves all batches; 0 means that OpenGL could not supply
        // it, and nothing is compiled then.
        const GLuint base = count != 0 ? glGenLists(static_cast<GLsizei>(count)) : 0;
        if (base != 0 && glIsList(base))
        {
            index->AdoptLists(base, count);
            for (uint32_t subset = 0; subset < count; ++subset)
            {
                uint32_t batch = 0;
                const C3DBatch* record = SubsetBatch(m_pIndex, subset, &batch);
                // The limit keeps the id written below inside the block of names just generated.
                if (record == nullptr || batch >= count)
                    continue;
                // Names follow the batch number, not the subset number: with base 10, batch 2 gets
                // list 12.
                index->m_pListIds[batch] = base + batch;
                // GL_COMPILE records the commands without executing them, so nothing appears on
                // the screen during an unlock.
                glNewList(index->m_pListIds[batch], GL_COMPILE);
                DrawBatchImmediate(record);
                glEndList();
            }
        }
        glPopMatrix();
        PopMatrix();
    }
    // The index buffer is unlocked last, after DrawBatchImmediate has read the indices.
    return index->Unlock(recordStates);
}

ResultCode C3DObjectOpenGL12::RecordRenderStates()
{
    const uint32_t flags = m_nRenderFlags;
    const CWorldPrivate* p = m_pPrivate;
    const C3DEngineOpenGL12Data* data = Data();
    CGLStates& states = GLStates(data);
    const auto set = [&states](GLenum capability, bool on) { states.Set(capability, on); };

    set(GL_FOG, (flags & RENDER_FOG) != 0 && p->m_Fog.m_bEnable);

    // Alpha test and blending are switched together by the one flag.
    const bool blend = (flags & RENDER_ALPHA_BLEND) != 0;
    set(GL_ALPHA_TEST, blend);
    set(GL_BLEND, blend);
    if (blend)
        GLStates(Data()).BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const bool sprites = (m_nFormat & OBJECT_FORMAT_POINT) != 0;
    if (data != nullptr && data->m_Extensions.m_bPointSprite)
        set(GL_POINT_SPRITE, sprites);
    // A size of zero or less leaves the current point size alone; glPointSize would reject it as
    // an invalid value.
    if (sprites && m_fPointSize > 0.0f)
        glPointSize(m_fPointSize);

    set(GL_COLOR_MATERIAL, (flags & RENDER_COLOR_MATERIAL) != 0);
    set(GL_LIGHT0, (flags & RENDER_LIGHTS) != 0);
    set(GL_LIGHT1, (flags & RENDER_LIGHTS) != 0 && p->m_aLights[1].m_bEnable);
    set(GL_LIGHTING, (flags & RENDER_LIGHTING) != 0);

    // Depth writing needs both the object's flag and the world's depth switch.
    const bool depthWrite = (flags & RENDER_DEPTH_WRITE) != 0 && DepthSwitchOn(p);
    if ((flags & RENDER_DEPTH_TEST) != 0)
    {
        GLStates(Data()).Enable(GL_DEPTH_TEST);
        GLStates(Data()).DepthFunc(GL_LESS);
        GLStates(Data()).DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    }
    else if (depthWrite)
    {
        // OpenGL writes no depth while the depth test is off. Writing without testing therefore
        // keeps the test on with a comparison that lets every fragment pass.
        GLStates(Data()).Enable(GL_DEPTH_TEST);
        GLStates(Data()).DepthFunc(GL_ALWAYS);
        GLStates(Data()).DepthMask(GL_TRUE);
    }
    else
    {
        // With the test off neither the comparison nor the mask affects drawing. The mask stays
        // open because it would also block a clear of the depth buffer.
        GLStates(Data()).Disable(GL_DEPTH_TEST);
        GLStates(Data()).DepthFunc(GL_NEVER);
        GLStates(Data()).DepthMask(GL_TRUE);
    }

    // Either the object's own flag or the world's switch is enough for lines.
    const bool lines = (flags & RENDER_WIREFRAME) != 0 || p->m_bWireframe;
    GLStates(Data()).PolygonMode(lines ? GL_LINE : GL_FILL);
    return RESULT_OK;
}

void C3DObjectOpenGL12::ApplyRenderStates()
{
    RecordRenderStates();
}

void C3DObjectOpenGL12::PopMatrix()
{
    // The pop acts on the stack of the current matrix mode, which other code may have changed
    // since BeginDraw.
    GLStates(Data()).MatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void C3DObjectOpenGL12::SetDefaultDepthState()
{
    // RecordRenderStates may have left the test off or the mask closed; this puts both back for
    // whatever is drawn next.
    GLStates(Data()).Enable(GL_DEPTH_TEST);
    GLStates(Data()).DepthFunc(GL_LESS);
    GLStates(Data()).DepthMask(GL_TRUE);
    GLStates(Data()).LightColorControl(GL_SINGLE_COLOR);
}

void C3DObjectOpenGL12::DrawBatchImmediate(const C3DBatch*) {}

// The base has no vertex data to point at, so its pointer setters switch their array off. The
// overrides fall back on them when a vertex or field is not there.
void C3DObjectOpenGL12::SetVertexPointer(uint32_t)
{
    GLStates(Data()).SetClientArray(GL_VERTEX_ARRAY, false);
}

void C3DObjectOpenGL12::SetTexCoordPointer(uint32_t)
{
    GLStates(Data()).SetClientArray(GL_TEXTURE_COORD_ARRAY, false);
}

void C3DObjectOpenGL12::Reserved110() {}

void C3DObjectOpenGL12::SetNormalPointer(uint32_t)
{
    GLStates(Data()).SetClientArray(GL_NORMAL_ARRAY, false);
}

void C3DObjectOpenGL12::SetColorPointer(uint32_t)
{
    GLStates(Data()).SetClientArray(GL_COLOR_ARRAY, false);
}

void C3DObjectOpenGL12::Reserved113() {}
