// Vertex and index buffers: readable locks, their bounds, and indexed draws
// with both index sizes and a base vertex.
#include "tests/platform/d3d8/device_fixture.h"

#include <cstring>

namespace
{
// Every quad is eight pixels wide, so a test samples quad i at its centre, Pixel(8 * i + 4, 4): 4,
// 12 and 20 for three quads. The caller owns the one reference MakeQuads returns, and gets null if
// the buffer can't be created.
class BufferTest : public CDeviceFixture
{
protected:
    // Quads of 8 x 8 pixels at x = 8 * i, in colours.
    IDirect3DVertexBuffer8* MakeQuads(const std::vector<D3DCOLOR>& colors)
    {
        IDirect3DVertexBuffer8* buffer = nullptr;
        // Four vertices of 28 bytes for each colour: three colours make 12 vertices, or 336 bytes.
        const UINT length = static_cast<UINT>(colors.size() * 4 * sizeof(CScreenVertex));
        if (FAILED(m_pDevice->CreateVertexBuffer(length, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kScreenFvf,
                                                 D3DPOOL_SYSTEMMEM, &buffer)))
            return nullptr;
        BYTE* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        buffer->Lock(0, 0, &data, 0);
        CScreenVertex* v = reinterpret_cast<CScreenVertex*>(data);
        for (size_t i = 0; i < colors.size(); ++i)
        {
            const float x0 = 8.0f * static_cast<float>(i), x1 = x0 + 8.0f;
            // Corners go top left, top right, bottom left, bottom right. That order draws as a
            // strip of two triangles and also fits the index list 0, 1, 2, 2, 1, 3 used below.
            // Positions are already in pixels, with rhw 1.
            v[i * 4 + 0] = {x0, 0, 0.5f, 1, colors[i], 0, 0};
            v[i * 4 + 1] = {x1, 0, 0.5f, 1, colors[i], 1, 0};
            v[i * 4 + 2] = {x0, 8, 0.5f, 1, colors[i], 0, 1};
            v[i * 4 + 3] = {x1, 8, 0.5f, 1, colors[i], 1, 1};
        }
        buffer->Unlock();
        return buffer;
    }
};

// Works on a single quad, so the buffer is 4 * 28 = 112 bytes and the bounds checks count from
// there.
TEST_F(BufferTest, LocksHandOutReadableMemoryWithinTheBuffer)
{
    IDirect3DVertexBuffer8* buffer = MakeQuads({0xFF112233});
    ASSERT_NE(buffer, nullptr);
    BYTE* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(reinterpret_cast<CScreenVertex*>(data)[3].color, 0xFF112233u)
        << "written through a write-only lock";
    buffer->Unlock();
    // A lock with an offset returns a pointer to that offset, not to the start of the buffer.
    // Vertex 1 is the top right corner of quad 0, so its x is 8.
    ASSERT_EQ(buffer->Lock(sizeof(CScreenVertex), sizeof(CScreenVertex), &data, 0), D3D_OK);
    EXPECT_EQ(reinterpret_cast<CScreenVertex*>(data)->x, 8.0f);
    buffer->Unlock();
    // Five vertices need 140 bytes, past the 112 there are.
    EXPECT_EQ(buffer->Lock(0, 5 * sizeof(CScreenVertex), &data, 0), D3DERR_INVALIDCALL);
    // An offset beyond the end is refused even though size 0 would otherwise mean the whole
    // buffer.
    EXPECT_EQ(buffer->Lock(5 * sizeof(CScreenVertex), 0, &data, 0), D3DERR_INVALIDCALL);
    // The two refused locks must not count as held, so there is nothing for this call to release.
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL) << "nothing locked";
    D3DVERTEXBUFFER_DESC desc;
    buffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 4 * sizeof(CScreenVertex));
    EXPECT_EQ(desc.FVF, kScreenFvf);
    EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(buffer->Release(), 0u);

    IDirect3DIndexBuffer8* indices = nullptr;
    // A colour format is not an index format; only the 16-bit and 32-bit index formats are
    // accepted.
    EXPECT_EQ(m_pDevice->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &indices),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->CreateVertexBuffer(8, 0, kScreenFvf, D3DPOOL_SYSTEMMEM, &buffer), D3DERR_INVALIDCALL)
        << "shorter than one vertex";
}

// Runs the same draw with two-byte and four-byte indices. Only the middle one of three quads may
// appear, so an error in the start index, the index size or the base vertex shows up as a wrong
// pixel.
TEST_F(BufferTest, IndexedDrawsReadBothIndexSizesFromTheBaseVertex)
{
    IDirect3DVertexBuffer8* vertices = MakeQuads({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    ASSERT_NE(vertices, nullptr);
    // With the default stage arguments, the second argument of stage 0 is the vertex colour, so
    // the quads show their own colours with no texture bound.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetVertexShader(kScreenFvf);
    m_pDevice->SetStreamSource(0, vertices, sizeof(CScreenVertex));
    // The two triangles share the edge between vertices 1 and 2, and both run clockwise, so
    // default culling keeps them.
    const WORD quad16[6] = {0, 1, 2, 2, 1, 3};
    const DWORD quad32[6] = {0, 1, 2, 2, 1, 3};
    for (const D3DFORMAT format : {D3DFMT_INDEX16, D3DFMT_INDEX32})
    {
        const UINT size = format == D3DFMT_INDEX16 ? 2 : 4;
        IDirect3DIndexBuffer8* indices = nullptr;
        // Room for a second copy after the first: drawn from start index 6.
        ASSERT_EQ(
            m_pDevice->CreateIndexBuffer(12 * size, D3DUSAGE_DYNAMIC, format, D3DPOOL_SYSTEMMEM, &indices),
            D3D_OK);
        BYTE* data = nullptr;
        indices->Lock(0, 0, &data, 0);
        // The offset is in bytes: 12 for 16-bit indices, 24 for 32-bit ones. The first six indices
        // stay unwritten, and no draw here uses them. The cast gives both branches of the
        // conditional a common pointer type.
        std::memcpy(data + 6 * size, size == 2 ? static_cast<const void*>(quad16) : quad32, 6 * size);
        indices->Unlock();
        ClearAll(0xFF000000);
        // Index 0 with base vertex 4 is the second quad's first vertex.
        ASSERT_EQ(m_pDevice->SetIndices(indices, 4), D3D_OK);
        // Reads indices 6 to 11 and adds 4 to each, which gives vertices 4 to 7: the green quad at
        // x = 8 to 16. The quads on either side must stay black.
        ASSERT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 6, 2), D3D_OK);
        EXPECT_EQ(Pixel(4, 4), 0xFF000000u) << size;
        EXPECT_EQ(Pixel(12, 4), 0xFF00FF00u) << size;
        EXPECT_EQ(Pixel(20, 4), 0xFF000000u) << size;
        // Six indices from 7 on end at index 12, but the last one in the buffer is 11.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 7, 2), D3DERR_INVALIDCALL)
            << "indices past the end";
        // Nine vertices from base vertex 4 end at vertex 12, but the last of the three quads'
        // vertices is 11.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 9, 6, 2), D3DERR_INVALIDCALL)
            << "vertices past the end";
        // The device holds a reference to the bound index buffer, so it has to be unbound before
        // Release can return 0.
        m_pDevice->SetIndices(nullptr, 0);
        EXPECT_EQ(indices->Release(), 0u);
    }
    // A 32-bit buffer holds values above 65535.
    IDirect3DIndexBuffer8* big = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(70000 * 4, 0, D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM, &big), D3D_OK);
    D3DINDEXBUFFER_DESC desc;
    big->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 280000u);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX32);
    big->Release();
    m_pDevice->SetStreamSource(0, nullptr, 0);
    EXPECT_EQ(vertices->Release(), 0u);
}

// Draws, rewrites the same buffer and draws again with no state set in between, so the second draw
// must notice the new bytes by itself.
TEST_F(BufferTest, ChangesAfterADrawReachTheNextDraw)
{
    IDirect3DVertexBuffer8* vertices = MakeQuads({0xFFFF0000});
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetVertexShader(kScreenFvf);
    m_pDevice->SetStreamSource(0, vertices, sizeof(CScreenVertex));
    ClearAll(0xFF000000);
    m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    BYTE* data = nullptr;
    vertices->Lock(0, 0, &data, 0);
    // Only the colours are written. The positions come from MakeQuads and must survive the second
    // lock, or the quad would no longer cover the sampled pixel.
    for (int i = 0; i < 4; ++i)
        reinterpret_cast<CScreenVertex*>(data)[i].color = 0xFF0000FF;
    vertices->Unlock();
    m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu);
    m_pDevice->SetStreamSource(0, nullptr, 0);
    vertices->Release();
}
// Written bytes go up in parts, each with the first draw that reads it: the
// middle of the buffer, then the part before it and the part after it through
// indices, the last from a base vertex. The first round writes a buffer never
// drawn; the later ones rewrite it.
TEST_F(BufferTest, WritesReachEveryLaterDrawOfTheirParts)
{
    IDirect3DVertexBuffer8* vertices = MakeQuads({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    ASSERT_NE(vertices, nullptr);
    IDirect3DIndexBuffer8* indices = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(6 * sizeof(WORD), 0, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &indices),
              D3D_OK);
    BYTE* data = nullptr;
    indices->Lock(0, 0, &data, 0);
    const WORD quad[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(data, quad, sizeof quad);
    indices->Unlock();
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetVertexShader(kScreenFvf);
    m_pDevice->SetStreamSource(0, vertices, sizeof(CScreenVertex));

    const D3DCOLOR rounds[3][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                   {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF},
                                   {0xFF808080, 0xFFFFFFFF, 0xFF804020}};
    for (int round = 0; round < 3; ++round)
    {
        const D3DCOLOR* colors = rounds[round];
        // Round 0 draws what MakeQuads wrote, whose colours equal rounds[0]. The later rounds
        // change every colour, so stale data from the round before can't pass.
        if (round > 0)
        {
            vertices->Lock(0, 0, &data, 0);
            // Vertices 0 to 3 take the first colour, 4 to 7 the second and 8 to 11 the third;
            // vertex 5, for example, gets colors[5 / 4], which is colors[1].
            for (UINT i = 0; i < 12; ++i)
                reinterpret_cast<CScreenVertex*>(data)[i].color = colors[i / 4];
            vertices->Unlock();
        }
        // Clearing before each of the three draws means a sampled colour can only come from the
        // draw just made.
        ClearAll(0xFF000000);
        // Starts at vertex 4 and reads up to vertex 7, the quad at x = 8 to 16.
        m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2);
        EXPECT_EQ(Pixel(12, 4), colors[1]) << "the middle part, round " << round;
        ClearAll(0xFF000000);
        m_pDevice->SetIndices(indices, 0);
        m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
        EXPECT_EQ(Pixel(4, 4), colors[0]) << "the part before it, round " << round;
        ClearAll(0xFF000000);
        // The same six indices now reach vertices 8 to 11, the quad at x = 16 to 24. The black
        // pixel at x = 4 shows that the first quad was not drawn again.
        m_pDevice->SetIndices(indices, 8);
        m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
        EXPECT_EQ(Pixel(20, 4), colors[2]) << "the part after it, round " << round;
        EXPECT_EQ(Pixel(4, 4), 0xFF000000u);
    }
    m_pDevice->SetIndices(nullptr, 0);
    m_pDevice->SetStreamSource(0, nullptr, 0);
    indices->Release();
    vertices->Release();
}

TEST_F(BufferTest, BuffersWithoutAVertexFormatDrawFromWhereverTheyStart)
{
    // The first buffer pushes the second to an offset that is no whole
    // number of vertices.
    IDirect3DVertexBuffer8* spacer = nullptr;
    // 100 bytes are three vertices of 28 and 16 bytes more.
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(100, 0, 0, D3DPOOL_MANAGED, &spacer), D3D_OK);
    IDirect3DVertexBuffer8* vertices = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(4 * sizeof(CScreenVertex), 0, 0, D3DPOOL_MANAGED, &vertices),
              D3D_OK);
    BYTE* data = nullptr;
    vertices->Lock(0, 0, &data, 0);
    const CScreenVertex quad[4] = {{16, 16, 0.5f, 1, 0xFF00FF00, 0, 0},
                                   {24, 16, 0.5f, 1, 0xFF00FF00, 1, 0},
                                   {16, 24, 0.5f, 1, 0xFF00FF00, 0, 1},
                                   {24, 24, 0.5f, 1, 0xFF00FF00, 1, 1}};
    std::memcpy(data, quad, sizeof quad);
    vertices->Unlock();
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetVertexShader(kScreenFvf);
    // The buffer was created with format 0, so the vertex size comes from this stride and the
    // layout from the shader set above.
    m_pDevice->SetStreamSource(0, vertices, sizeof(CScreenVertex));
    ClearAll(0xFF000000);
    ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // The quad covers pixels 16 to 23 both ways. Both inner corners and the pixel just left of it
    // are sampled, so vertices read from a shifted offset would show.
    EXPECT_EQ(Pixel(16, 16), 0xFF00FF00u);
    EXPECT_EQ(Pixel(23, 23), 0xFF00FF00u);
    EXPECT_EQ(Pixel(15, 16), 0xFF000000u);
    m_pDevice->SetStreamSource(0, nullptr, 0);
    vertices->Release();
    spacer->Release();
}

// Binds an index buffer with a base vertex, draws from user memory, then checks that the draw has
// cleared both.
TEST_F(BufferTest, IndexedDrawsFromUserMemoryUnsetStreamAndIndices)
{
    const CScreenVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFF0000, 0, 0},
                                   {8, 0, 0.5f, 1, 0xFFFF0000, 1, 0},
                                   {0, 8, 0.5f, 1, 0xFFFF0000, 0, 1},
                                   {8, 8, 0.5f, 1, 0xFFFF0000, 1, 1}};
    const DWORD indices[6] = {0, 1, 2, 2, 1, 3};
    IDirect3DIndexBuffer8* bound = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &bound), D3D_OK);
    m_pDevice->SetIndices(bound, 3);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetVertexShader(kScreenFvf);
    ClearAll(0xFF000000);
    ASSERT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX32, quad,
                                                sizeof(CScreenVertex)),
              D3D_OK);
    EXPECT_EQ(Pixel(7, 7), 0xFFFF0000u);
    // Both variables start with values other than the expected ones, so a GetIndices that wrote
    // nothing would fail the test.
    IDirect3DIndexBuffer8* after = bound;
    UINT base = 1;
    m_pDevice->GetIndices(&after, &base);
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(base, 0u);
    // A count of 0 shows that the device let go of its own reference when the draw unset the
    // indices.
    EXPECT_EQ(bound->Release(), 0u);
}
} // namespace
