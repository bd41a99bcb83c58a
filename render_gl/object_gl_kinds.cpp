/*
 * Gives the four vertex formats their storage and their two ways of reaching OpenGL, with the
 * layout's offsets deciding what is sent; a negative offset means the format lacks that field.
 * Create allocates one interleaved array and attaches it to the base, which then finds vertices
 * and fields in it. DrawBatchImmediate sends a batch vertex by vertex, as Unlock needs for the
 * display lists, while the pointer setters hand the same memory to the client-array draw. The
 * screen quads replace the transform with their own matrix in the 2D projection.
 */
#include "render_gl/object_gl_kinds.h"

#include "core/world_private.h"
#include "engine3d/camera.h"
#include "engine3d/engine.h"
#include "render_gl/engine_gl_data.h"
#include "render_gl/gl_colour.h"
#include "render_gl/index_gl.h"

#include "render_gl/gl_states.h"

#include <GL/glew.h>

#include <cstring>
#include <new>

namespace
{
// Copies the bytes, so the address needs no particular alignment.
uint32_t ReadWord(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

const float* Floats(const uint8_t* at)
{
    return reinterpret_cast<const float*>(at);
}
} // namespace

void C3DObjectVerticesOpenGL12::FreeVertices()
{
    // The base is detached before the memory goes, otherwise it would keep a pointer to a freed
    // array.
    AttachVertices(nullptr, 0);
    m_pArray.reset();
}

ResultCode C3DObjectVerticesOpenGL12::ReleaseBuffers()
{
    FreeVertices();
    return C3DObjectOpenGL12::ReleaseBuffers();
}

ResultCode C3DObjectVerticesOpenGL12::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    if (Failed(C3DObjectOpenGL12::Create(subsetCount, vertexCount, indexCount)))
        return RESULT_FAIL;
    FreeVertices();
    // The count is widened before the multiplication so that a 64-bit size_t does not wrap at 32
    // bits. The trailing parentheses zero the array, and nothrow turns a failed allocation into
    // null for the test below.
    m_pArray.reset(new (std::nothrow) uint8_t[static_cast<size_t>(vertexCount) * GetLayout().m_nSize]());
    if (m_pArray == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    AttachVertices(m_pArray.get(), vertexCount);
    return RESULT_OK;
}

void C3DObjectVerticesOpenGL12::DrawBatchImmediate(const C3DBatch* batch)
{
    if (batch == nullptr)
        return;
    const C3DVertexLayout& layout = GetLayout();
    const C3DEngineOpenGL12Data* data = Data();
    const bool twoUnits =
        (m_nRenderFlags & RENDER_TEXTURE_STAGES01) != 0 && data != nullptr && data->m_bMultitexture;
    // A format with a single u v pair feeds the same pair to both units.
    const int8_t secondUV = layout.m_nUV2 >= 0 ? layout.m_nUV2 : layout.m_nUV;
    // A textured kind without normals sends the zero normal.
    const bool zeroNormal = layout.m_nNormal < 0 && layout.m_nUV >= 0;

    glBegin(OpenGLPrimitive(batch->m_nPrimitiveType));
    for (uint32_t k = 0; k < batch->m_nIndexCount; ++k)
    {
        const uint32_t index = GetIndex(batch->m_nFirstIndex + k);
        // The marker 0xFFFFFFFF is tested before the addition because the sum would wrap: with
        // first vertex 100 it would become 99 and look like a real vertex. Otherwise index 5 gives
        // vertex 105.
        const uint8_t* vertex = index != 0xFFFFFFFFu ? Vertex(index + batch->m_nFirstVertex) : nullptr;
        if (vertex == nullptr)
            continue;
        // The bytes already lie in the order red, green, blue, alpha, so they are read one by one;
        // 51 becomes 0.2 and 255 becomes 1.
        const uint8_t* colour = vertex + layout.m_nDiffuse;
        glColor4f(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
        if (layout.m_nUV >= 0)
        {
            const float* uv = Floats(vertex + layout.m_nUV);
            if (twoUnits)
            {
                const float* uv2 = Floats(vertex + secondUV);
                glMultiTexCoord2fARB(GL_TEXTURE0_ARB, uv[0], uv[1]);
                glMultiTexCoord2fARB(GL_TEXTURE1_ARB, uv2[0], uv2[1]);
            }
            else
            {
                glTexCoord2f(uv[0], uv[1]);
            }
        }
        if (layout.m_nSpecular >= 0)
        {
            // The specular colour is kept as a packed word, unlike the diffuse bytes, and is
            // unpacked here. glMaterialfv is among the calls allowed between glBegin and glEnd.
            GLfloat specular[4];
            ColourToFloats(ReadWord(vertex + layout.m_nSpecular), specular);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        }
        if (layout.m_nNormal >= 0)
        {
            const float* normal = Floats(vertex + layout.m_nNormal);
            glNormal3f(normal[0], normal[1], normal[2]);
        }
        else if (zeroNormal)
        {
            glNormal3f(0.0f, 0.0f, 0.0f);
        }
        // The position has to come last: glVertex3f emits the vertex with the colour, coordinates,
        // material and normal current at that moment.
        const float* position = Floats(vertex);
        glVertex3f(position[0], position[1], position[2]);
    }
    glEnd();
}

void C3DObjectVerticesOpenGL12::SetVertexPointer(uint32_t firstVertex)
{
    const uint8_t* vertex = Vertex(firstVertex);
    if (vertex == nullptr)
    {
        C3DObjectOpenGL12::SetVertexPointer(firstVertex);
        return;
    }
    GLStates(Data()).SetClientArray(GL_VERTEX_ARRAY, true);
    // OpenGL keeps the address and reads the memory at the draw, so the array must stay alive
    // until then. The stride is the whole vertex, for example 40 bytes in format 0x2.
    glVertexPointer(3, GL_FLOAT, GetLayout().m_nSize, vertex);
}

void C3DObjectVerticesOpenGL12::SetTexCoordPointer(uint32_t firstVertex)
{
    const uint8_t* uv = Field(firstVertex, GetLayout().m_nUV);
    if (uv == nullptr)
    {
        C3DObjectOpenGL12::SetTexCoordPointer(firstVertex);
        return;
    }
    GLStates(Data()).SetClientArray(GL_TEXTURE_COORD_ARRAY, true);
    glTexCoordPointer(2, GL_FLOAT, GetLayout().m_nSize, uv);
}

void C3DObjectVerticesOpenGL12::SetNormalPointer(uint32_t firstVertex)
{
    const uint8_t* normal = Field(firstVertex, GetLayout().m_nNormal);
    if (normal == nullptr)
    {
        C3DObjectOpenGL12::SetNormalPointer(firstVertex);
        return;
    }
    GLStates(Data()).SetClientArray(GL_NORMAL_ARRAY, true);
    glNormalPointer(GL_FLOAT, GetLayout().m_nSize, normal);
}

void C3DObjectVerticesOpenGL12::SetColorPointer(uint32_t firstVertex)
{
    const uint8_t* colour = Field(firstVertex, GetLayout().m_nDiffuse);
    if (colour == nullptr)
    {
        C3DObjectOpenGL12::SetColorPointer(firstVertex);
        return;
    }
    GLStates(Data()).SetClientArray(GL_COLOR_ARRAY, true);
    // Four unsigned bytes match the red, green, blue, alpha order in memory; OpenGL scales them to
    // 0..1 as the immediate path does by hand.
    glColorPointer(4, GL_UNSIGNED_BYTE, GetLayout().m_nSize, colour);
}

ResultCode C3DObjectColorTexOpenGL12::BeginDraw()
{
    // Without an engine or a camera the current projection stays in place.
    if (m_p3DEngine != nullptr && m_p3DEngine->GetCamera() != nullptr)
        m_p3DEngine->GetCamera()->Set2DProjection();
    // A screen element's matrix takes the place of the view; the objects drawn next bring the view back.
    GLStates(Data()).LoadModelView(m_pMatrix);
    return RESULT_OK;
}

// BeginDraw above loads its matrix and pushes none, so the base's pop would take a matrix that
// belongs to someone else.
void C3DObjectColorTexOpenGL12::PopMatrix() {}
