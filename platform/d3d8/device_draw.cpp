/*
 * Clears the back buffer and turns Direct3D draws into OpenGL draws. A draw checks its arguments,
 * lets PrepareDraw bring the state up to date, and only then binds buffers and issues its call; an
 * empty draw, or one that PrepareDraw declines, still answers D3D_OK. Draws from buffer objects
 * hand the storage the byte range they need, while draws from caller memory are copied into two
 * buffers of the device and leave the stream unset. BeginScene and EndScene do no drawing work and
 * just enforce that they alternate.
 */
#include "platform/d3d8/buffers.h"
#include "platform/d3d8/device.h"

#include <algorithm>
#include <cstring>

namespace
{
// The default case serves the triangle list, but it would also take a bad value, so callers run
// ValidPrimitive first.
GLenum GlPrimitive(D3DPRIMITIVETYPE type)
{
    switch (type)
    {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Relies on the Direct3D values being consecutive, 1 for points to 6 for fans; 0 is refused.
bool ValidPrimitive(D3DPRIMITIVETYPE type)
{
    return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN;
}

// Works in 64 bits so that two 32-bit factors cannot wrap: 0x10000 times 0x10000 would be 0 in 32
// bits and would pass a length check.
uint64_t Bytes(uint64_t count, uint64_t size)
{
    return count * size;
}

// The lowest and highest of count indices of the given size.
void IndexBounds(const BYTE* indices, UINT count, UINT size, UINT* low, UINT* high)
{
    // Starts inside out so that the first index sets both bounds: 5, 2, 9 gives 2 and 9. With no
    // indices both results are 0.
    UINT lo = ~0u, hi = 0;
    for (UINT i = 0; i < count; ++i)
    {
        UINT index = 0;
        if (size == 4)
            std::memcpy(&index, indices + 4 * static_cast<size_t>(i), 4);
        else
        {
            // Copied and not cast, since a byte pointer promises no alignment. Any size other than
            // 4 is read as 16 bits.
            uint16_t half = 0;
            std::memcpy(&half, indices + 2 * static_cast<size_t>(i), 2);
            index = half;
        }
        lo = std::min(lo, index);
        hi = std::max(hi, index);
    }
    *low = count == 0 ? 0 : lo;
    *high = hi;
}
} // namespace

HRESULT CDirect3DDevice8::BeginScene()
{
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT CDirect3DDevice8::EndScene()
{
    if (!m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

HRESULT CDirect3DDevice8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                DWORD stencil)
{
    if ((flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 ||
        ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && !m_backBuffer.HasDepthStencil()) ||
        (count > 0 && rects == nullptr))
        return D3DERR_INVALIDCALL;
    // A lost device accepts the call and does nothing, as Direct3D 8 programs expect. The argument
    // checks come first, so a bad call fails in either state.
    if (m_eLost != kOperational)
        return D3D_OK;
    MakeCurrent();
    m_gl.BindFramebuffer(m_backBuffer.Framebuffer());
    GLbitfield mask = 0;
    if ((flags & D3DCLEAR_TARGET) != 0)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        // glClear obeys the write masks while a Direct3D clear ignores those render states, so
        // each mask is opened before its buffer is cleared.
        m_gl.ColorMask(0xF);
        // The color is packed as ARGB: 0xFF336699 gives red 0.2, green 0.4, blue 0.6 and alpha 1.
        glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
    }
    if ((flags & D3DCLEAR_ZBUFFER) != 0)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        m_gl.DepthMask(true);
        glClearDepth(std::min(std::max(z, 0.0f), 1.0f));
    }
    if ((flags & D3DCLEAR_STENCIL) != 0)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
        m_gl.StencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
    }
    // The masks no longer match the render states. Without these bits the next draw could write
    // with the masks the clear left open.
    m_nDirty |= kDirtyColorMask | kDirtyDepth | kDirtyStencil;
    if (mask == 0)
        return D3D_OK;
    // The viewport, within each rectangle when given.
    const D3DVIEWPORT8& v = m_state.m_viewport;
    const LONG left = static_cast<LONG>(v.X), top = static_cast<LONG>(v.Y);
    const LONG right = left + static_cast<LONG>(v.Width), bottom = top + static_cast<LONG>(v.Height);
    const D3DRECT whole = {left, top, right, bottom};
    const DWORD pieces = count > 0 ? count : 1;
    // glClear covers the whole framebuffer unless the scissor test bounds it; the viewport alone
    // does not.
    m_gl.Enable(GL_SCISSOR_TEST, true);
    for (DWORD i = 0; i < pieces; ++i)
    {
        const D3DRECT& r = count > 0 ? rects[i] : whole;
        const LONG x1 = std::max(r.x1, left), y1 = std::max(r.y1, top);
        const LONG x2 = std::min(r.x2, right), y2 = std::min(r.y2, bottom);
        // A rectangle outside the viewport leaves nothing to clear, and a negative size would be
        // an OpenGL error.
        if (x2 <= x1 || y2 <= y1)
            continue;
        // OpenGL counts rows from the bottom. In a 480-row buffer, rows 100 to 200 from the top
        // start at 480 - 200 = 280 and are 100 high.
        m_gl.Scissor(x1, static_cast<GLint>(m_backBuffer.Height()) - y2, x2 - x1, y2 - y1);
        glClear(mask);
    }
    return D3D_OK;
}

// Needs a bound stream and a stride above 0, because the stride divides below; both buffer draws
// check this before they call.
GLint CDirect3DDevice8::BindStream(uint64_t firstVertex, uint64_t endVertex)
{
    CBufferStorage& storage = m_state.m_pStream->Storage();
    const UINT stride = m_state.m_nStride;
    // Both ends are held to the buffer's length, as an indexed draw may ask for more than there
    // is. With 100 bytes and a stride of 32, an end vertex of 4 would mean byte 128 and becomes
    // 100.
    const uint64_t end = std::min<uint64_t>(Bytes(endVertex, stride), storage.Length());
    const GLuint buffer = storage.Upload(
        static_cast<UINT>(std::min<uint64_t>(Bytes(firstVertex, stride), end)), static_cast<UINT>(end));
    const size_t offset = storage.Offset();
    // Draws from the same shared buffer keep its binding and start further in.
    if (offset % stride == 0)
    {
        // With offset 640 and stride 32 the buffer is bound at 0 and the answer is 20. An offset
        // of 650 is no whole number of vertices, so it goes into the binding and the answer is 0.
        m_gl.VertexBuffer(buffer, 0, static_cast<GLsizei>(stride));
        return static_cast<GLint>(offset / stride);
    }
    m_gl.VertexBuffer(buffer, static_cast<GLintptr>(offset), static_cast<GLsizei>(stride));
    return 0;
}

HRESULT CDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    CVertexBuffer* stream = m_state.m_pStream;
    const UINT stride = m_state.m_nStride;
    const UINT vertices = VerticesOfPrimitives(type, primitiveCount);
    // The type is tested first, so the vertex count of an invalid type decides nothing. The start
    // is widened before the sum, which keeps a huge startVertex from wrapping to a small one.
    if (!ValidPrimitive(type) || stream == nullptr || stride == 0 ||
        Bytes(static_cast<uint64_t>(startVertex) + vertices, stride) > stream->Storage().Length())
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || !PrepareDraw(type))
        return D3D_OK;
    const GLint first = BindStream(startVertex, startVertex + vertices);
    // The answer locates the stream's vertex 0, not startVertex, which must still be added: 20 and
    // a start of 6 draw from vertex 26.
    glDrawArrays(GlPrimitive(type), first + static_cast<GLint>(startVertex), static_cast<GLsizei>(vertices));
    return D3D_OK;
}

HRESULT CDirect3DDevice8::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                               UINT startIndex, UINT primitiveCount)
{
    CVertexBuffer* stream = m_state.m_pStream;
    CIndexBuffer* indices = m_state.m_pIndices;
    const UINT stride = m_state.m_nStride;
    const UINT count = VerticesOfPrimitives(type, primitiveCount);
    // Both buffers must hold what the call declares. Base vertex 100, minIndex 4 and 20 vertices
    // at stride 32 need 124 * 32 = 3968 bytes of stream.
    if (!ValidPrimitive(type) || stream == nullptr || indices == nullptr || stride == 0 ||
        Bytes(static_cast<uint64_t>(startIndex) + count, indices->IndexSize()) >
            indices->Storage().Length() ||
        Bytes(static_cast<uint64_t>(m_state.m_nBaseVertex) + minIndex + vertexCount, stride) >
            stream->Storage().Length())
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || !PrepareDraw(type))
        return D3D_OK;
    CBufferStorage& indexStorage = indices->Storage();
    const UINT size = indices->IndexSize();
    // The range is in bytes: 12 indices of 2 bytes from index 6 are bytes 12 to 36.
    m_gl.ElementBuffer(indexStorage.Upload(startIndex * size, (startIndex + count) * size));
    // The vertices the indices reach; found only when some of the stream waits for its upload.
    UINT low = 0, high = stream->Storage().Length() / stride;
    // With nothing pending, the wide default range leaves no bytes to send, so reading every index
    // would gain nothing.
    if (stream->Storage().HasPendingBytes())
        IndexBounds(indexStorage.Data() + static_cast<size_t>(startIndex) * size, count, size, &low, &high);
    const uint64_t baseVertex = m_state.m_nBaseVertex;
    // The end is exclusive, hence the + 1: base vertex 100 with indices 2 to 9 asks for vertices
    // 102 up to but not including 110.
    const GLint base =
        BindStream(baseVertex + low, baseVertex + high + 1) + static_cast<GLint>(m_state.m_nBaseVertex);
    // With an element buffer bound, OpenGL takes this pointer argument as a byte offset into that
    // buffer.
    const void* offset =
        reinterpret_cast<const void*>(indexStorage.Offset() + static_cast<size_t>(startIndex) * size);
    const GLenum indexType = size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // The index range spares the driver a scan of the indices.
    const GLuint first = minIndex, last = minIndex + std::max(vertexCount, 1u) - 1;
    // The range is inclusive and describes the indices before base is added: minIndex 4 and 20
    // vertices give 4 to 23. A vertexCount of 0 is taken as 1 to keep last from falling below
    // first.
    if (base == 0)
        glDrawRangeElements(GlPrimitive(type), first, last, static_cast<GLsizei>(count), indexType, offset);
    else
        glDrawRangeElementsBaseVertex(GlPrimitive(type), first, last, static_cast<GLsizei>(count), indexType,
                                      offset, base);
    return D3D_OK;
}

// vertexCount is how many vertices are copied, count how many the draw steps through. An indexed
// quad of two triangles copies 4 and steps through 6.
HRESULT CDirect3DDevice8::DrawUserPrimitive(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT vertexCount,
                                            const void* vertices, UINT stride, const void* indices,
                                            D3DFORMAT indexFormat)
{
    const UINT count = VerticesOfPrimitives(type, primitiveCount);
    if (primitiveCount > 0 && PrepareDraw(type))
    {
        // The data is copied before the call returns, so the caller may reuse its memory at once.
        // New storage for each draw also lets earlier draws still in progress keep their own
        // vertices.
        glNamedBufferData(m_nUserVertices, static_cast<GLsizeiptr>(Bytes(vertexCount, stride)), vertices,
                          GL_STREAM_DRAW);
        m_gl.VertexBuffer(m_nUserVertices, 0, static_cast<GLsizei>(stride));
        if (indices == nullptr)
            glDrawArrays(GlPrimitive(type), 0, static_cast<GLsizei>(count));
        else
        {
            const UINT size = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
            glNamedBufferData(m_nUserIndices, static_cast<GLsizeiptr>(Bytes(count, size)), indices,
                              GL_STREAM_DRAW);
            m_gl.ElementBuffer(m_nUserIndices);
            glDrawElements(GlPrimitive(type), static_cast<GLsizei>(count),
                           size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        }
    }
    // The calls with user memory leave the stream (and the indices) unset.
    PutStream(nullptr, 0);
    // DrawPrimitiveUP passes no indices, so an index buffer set earlier survives it. The unsetting
    // also happens when nothing was drawn.
    if (indices != nullptr)
        PutIndices(nullptr, 0);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                          UINT stride)
{
    // A refused call returns before DrawUserPrimitive and so leaves the stream as it was.
    if (!ValidPrimitive(type) || vertices == nullptr || stride == 0)
        return D3DERR_INVALIDCALL;
    return DrawUserPrimitive(type, primitiveCount, VerticesOfPrimitives(type, primitiveCount), vertices,
                             stride, nullptr, D3DFMT_UNKNOWN);
}

HRESULT CDirect3DDevice8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT vertexCount,
                                                 UINT primitiveCount, const void* indices,
                                                 D3DFORMAT indexFormat, const void* vertices, UINT stride)
{
    if (!ValidPrimitive(type) || vertices == nullptr || indices == nullptr || stride == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    // The indices count from the start of the caller's array, so the vertices before
    // minVertexIndex are copied too: a minimum of 10 with 4 vertices copies 14.
    return DrawUserPrimitive(type, primitiveCount, minVertexIndex + vertexCount, vertices, stride, indices,
                             indexFormat);
}
