// What the interface itself answers for the operations that the core or the renderers supply.
#include "engine3d/object.h"

void C3DObject::Reserved13() {}
// The drawing calls report success without drawing anything, so a loop that stops at the first
// failure runs through an object that has no drawing of its own.
ResultCode C3DObject::Draw()
{
    return RESULT_OK;
}
ResultCode C3DObject::DrawSubset(uint32_t)
{
    return RESULT_OK;
}
// Returns 0 and keeps no reference to the texture, so ownership stays with the caller.
uint32_t C3DObject::SetTextureAll(C3DTexture*, uint32_t)
{
    return 0;
}
void C3DObject::SetTexture(C3DTexture*, uint32_t, uint32_t) {}
ResultCode C3DObject::DrawGeometry()
{
    return RESULT_OK;
}
ResultCode C3DObject::DrawSubsetGeometry(uint32_t)
{
    return RESULT_OK;
}
// PrepareSubset, DrawPreparedSubset and EndDraw all succeed here, so a caller that goes through
// them in turn reaches the end without a special case.
ResultCode C3DObject::PrepareSubset(uint32_t)
{
    return RESULT_OK;
}
void C3DObject::Reserved24(uint32_t) {}
ResultCode C3DObject::DrawPreparedSubset(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return RESULT_OK;
}
ResultCode C3DObject::EndDraw(uint32_t)
{
    return RESULT_OK;
}
void C3DObject::Reserved27(uint32_t) {}
void C3DObject::Reserved28(uint32_t, uint32_t) {}
void C3DObject::Reserved29() {}
void C3DObject::Reserved30(uint32_t) {}
void C3DObject::Reserved31(uint32_t, uint32_t) {}
void C3DObject::Reserved32(uint32_t, uint32_t) {}

void* C3DObject::GetVertices(uint8_t* stride)
{
    // The stride is cleared along with the null result, so a caller's variable does not keep a
    // stale size. A null stride pointer is accepted.
    if (stride != nullptr)
        *stride = 0;
    return nullptr;
}

// The vertex setters discard their values. Writing through them and reading back gives the zeros
// of the getters below, not what was written.
void C3DObject::SetVertex(uint32_t, float, float, float, uint32_t, float, float, float, float, float,
                          uint32_t)
{
}
void C3DObject::SetVertexPosition(uint32_t, float, float, float) {}
void C3DObject::SetVertexUV(uint32_t, float, float) {}
void C3DObject::SetVertexUV2(uint32_t, float, float) {}
void C3DObject::SetVertexNormal(uint32_t, float, float, float) {}
void C3DObject::SetVertexColor(uint32_t, uint32_t) {}
void C3DObject::SetVertexSpecular(uint32_t, uint32_t) {}
// Unlike the single-value getters, this one leaves its output arguments untouched, so callers must
// set them beforehand if they read them afterwards.
void C3DObject::GetVertex(uint32_t, float*, uint32_t*, float*, float*, uint32_t*) {}
// A bounding box taken over one or more vertices through this getter shrinks to the origin before
// any matrix is applied. With no vertices the getter is not called and the box keeps its inverted
// start, FLT_MAX to -FLT_MAX.
C3DVector3 C3DObject::GetVertexPosition(uint32_t)
{
    return C3DVector3{0.0f, 0.0f, 0.0f};
}
C3DVector2 C3DObject::GetVertexUV(uint32_t)
{
    return C3DVector2{0.0f, 0.0f};
}
C3DVector2 C3DObject::GetVertexUV2(uint32_t)
{
    return C3DVector2{0.0f, 0.0f};
}
// The zero vector has no direction, so code that reads normals through this answer cannot assume
// unit length.
C3DVector3 C3DObject::GetVertexNormal(uint32_t)
{
    return C3DVector3{0.0f, 0.0f, 0.0f};
}
uint32_t C3DObject::GetVertexColor(uint32_t)
{
    return 0;
}
uint32_t C3DObject::GetVertexSpecular(uint32_t)
{
    return 0;
}
// PositionBounds and UVBounds in object_bounds.cpp return the result of Unlock, so with this
// version they report success even when no vertex was visited.
ResultCode C3DObject::Unlock(uint8_t)
{
    return RESULT_OK;
}
// Success here does not mean that normals exist: nothing is computed, and GetVertexNormal still
// answers zero.
ResultCode C3DObject::ComputeNormals()
{
    return RESULT_OK;
}
ResultCode C3DObject::ComputeSmoothNormals()
{
    return RESULT_OK;
}

// Operations that would have to produce a texture fail, unlike the drawing calls, because a caller
// told of success would expect GetTexture to return something.
ResultCode C3DObject::MakeTextureFromAddress(uint32_t, uint32_t, const void*, uint32_t, uint32_t,
                                             const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::MakeOneTextureFromAddress(uint32_t, uint32_t, const void*, uint32_t, uint32_t, uint32_t,
                                                const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadTextureFromPacker(uint32_t, uint32_t, PackerRecord*, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadOneTextureFromPacker(uint32_t, uint32_t, PackerRecord*, uint32_t, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadTextureFromFile(uint32_t, uint32_t, const WCHAR*, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::LoadOneTextureFromFile(uint32_t, uint32_t, const WCHAR*, uint32_t, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::SaveTextureToFile(const WCHAR*)
{
    return RESULT_FAIL;
}
// Null is the normal answer here, so callers must test it before use.
C3DTexture* C3DObject::GetTexture(uint32_t, uint32_t)
{
    return nullptr;
}
// Releasing succeeds because nothing is held, which lets shared clean-up code run without checking
// for textures.
ResultCode C3DObject::ReleaseTextures(uint32_t)
{
    return RESULT_OK;
}
ResultCode C3DObject::ReleaseTexture(uint32_t, uint32_t)
{
    return RESULT_OK;
}

// The mesh builders fail rather than succeed quietly, so the caller does not go on to use geometry
// that was never made.
ResultCode C3DObject::CreatePrimitive(uint32_t, void*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::CreateFromObjects(C3DObject**, uint32_t, const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode C3DObject::CreateNormalsFromObjects(C3DObject**, uint32_t, float, uint32_t)
{
    return RESULT_FAIL;
}
// Recording reports failure, whereas ApplyRenderStates below returns nothing. A caller learns only
// from this result that there are no states to apply.
ResultCode C3DObject::RecordRenderStates()
{
    return RESULT_FAIL;
}
void C3DObject::ApplyRenderStates() {}
// No device resources are held at this level, so both a lost and a reset device are handled by
// doing nothing.
ResultCode C3DObject::OnDeviceReset()
{
    return RESULT_OK;
}
ResultCode C3DObject::OnDeviceLost()
{
    return RESULT_OK;
}
void C3DObject::Reserved98() {}
void C3DObject::Reserved99(uint32_t) {}
void C3DObject::Reserved100() {}
void C3DObject::Reserved101(uint32_t) {}
void C3DObject::Reserved102(uint32_t) {}
void C3DObject::Reserved103(uint32_t, uint32_t) {}
void C3DObject::Reserved104() {}
