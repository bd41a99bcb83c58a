#include "render_gl/object_gl_kinds.h"

#include "core/world_private.h"
#include "engine3d/camera.h"
#include "engine3d/engine.h"
#include "render_gl/engine_gl_data.h"
#include "render_gl/gl_colour.h"
#include "render_gl/index_gl.h"

#include <GL/glew.h>

#include <cstring>
#include <new>

const C3DVertexLayoutOpenGL12 LAYOUT_LIT_TEX_GL = {40, 12, 24, 28, 32, -1, false};
const C3DVertexLayoutOpenGL12 LAYOUT_LIT_MULTI_TEX_GL = {48, 12, 24, 28, 32, 40, false};
const C3DVertexLayoutOpenGL12 LAYOUT_COLOR_GL = {16, -1, 12, -1, -1, -1, false};
const C3DVertexLayoutOpenGL12 LAYOUT_COLOR_TEX_GL = {24, -1, 12, -1, 16, -1, true};

namespace
{
uint32_t ReadWord(const void* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void WriteWord(void* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof(value));
}
} // namespace

C3DObjectVerticesOpenGL12::C3DObjectVerticesOpenGL12(CWorldPrivate* privateBlock,
                                                     const C3DVertexLayoutOpenGL12& layout)
    : C3DObjectOpenGL12(privateBlock), m_Layout(layout), m_nVertexCapacity(0)
{
}

C3DObjectVerticesOpenGL12::~C3DObjectVerticesOpenGL12()
{
    FreeVertices();
}

void C3DObjectVerticesOpenGL12::FreeVertices()
{
    delete[] m_pVertices;
    m_pVertices = nullptr;
    m_nVertexCapacity = 0;
}

uint8_t* C3DObjectVerticesOpenGL12::Vertex(uint32_t index) const
{
    return m_pVertices != nullptr && index < m_nVertexCapacity
               ? m_pVertices + static_cast<size_t>(index) * m_Layout.m_nSize
               : nullptr;
}

float* C3DObjectVerticesOpenGL12::Field(uint32_t index, int8_t offset) const
{
    uint8_t* vertex = offset >= 0 ? Vertex(index) : nullptr;
    return vertex != nullptr ? reinterpret_cast<float*>(vertex + offset) : nullptr;
}

ResultCode C3DObjectVerticesOpenGL12::ReleaseBuffers()
{
    FreeVertices();
    return C3DObjectOpenGL12::ReleaseBuffers();
}

void* C3DObjectVerticesOpenGL12::GetVertices(uint8_t* stride)
{
    if (stride != nullptr)
        *stride = m_Layout.m_nSize;
    return m_pVertices;
}

ResultCode C3DObjectVerticesOpenGL12::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    if (Failed(C3DObjectOpenGL12::Create(subsetCount, vertexCount, indexCount)))
        return RESULT_FAIL;
    FreeVertices();
    m_pVertices = new (std::nothrow) uint8_t[static_cast<size_t>(vertexCount) * m_Layout.m_nSize]();
    if (m_pVertices == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    m_nVertexCapacity = vertexCount;
    return RESULT_OK;
}

void C3DObjectVerticesOpenGL12::SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse,
                                          float u, float v, float nx, float ny, float nz, uint32_t specular)
{
    if (Vertex(index) == nullptr)
        return;
    SetVertexPosition(index, x, y, z);
    SetVertexColor(index, diffuse);
    SetVertexUV(index, u, v);
    SetVertexUV2(index, u, v);
    SetVertexNormal(index, nx, ny, nz);
    SetVertexSpecular(index, specular);
}

void C3DObjectVerticesOpenGL12::SetVertexPosition(uint32_t index, float x, float y, float z)
{
    if (float* field = Field(index, 0))
    {
        field[0] = x;
        field[1] = y;
        field[2] = z;
    }
}

void C3DObjectVerticesOpenGL12::SetVertexUV(uint32_t index, float u, float v)
{
    if (float* field = Field(index, m_Layout.m_nUV))
    {
        field[0] = u;
        field[1] = 1.0f - v;
    }
}

void C3DObjectVerticesOpenGL12::SetVertexUV2(uint32_t index, float u, float v)
{
    if (float* field = Field(index, m_Layout.m_nUV2))
    {
        field[0] = u;
        field[1] = 1.0f - v;
    }
}

void C3DObjectVerticesOpenGL12::SetVertexNormal(uint32_t index, float x, float y, float z)
{
    if (float* field = Field(index, m_Layout.m_nNormal))
    {
        field[0] = x;
        field[1] = y;
        field[2] = z;
    }
}

void C3DObjectVerticesOpenGL12::SetVertexColor(uint32_t index, uint32_t color)
{
    if (float* field = Field(index, m_Layout.m_nDiffuse))
        WriteWord(field, SwapRedBlue(color));
}

void C3DObjectVerticesOpenGL12::SetVertexSpecular(uint32_t index, uint32_t color)
{
    if (float* field = Field(index, m_Layout.m_nSpecular))
        WriteWord(field, color);
}

void C3DObjectVerticesOpenGL12::GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv,
                                          float* normal, uint32_t* specular)
{
    if (Vertex(index) == nullptr)
        return;
    if (position != nullptr)
    {
        const C3DVector3 p = GetVertexPosition(index);
        position[0] = p.x;
        position[1] = p.y;
        position[2] = p.z;
    }
    if (diffuse != nullptr && m_Layout.m_nDiffuse >= 0)
        *diffuse = GetVertexColor(index);
    if (uv != nullptr && m_Layout.m_nUV >= 0)
    {
        const C3DVector2 t = GetVertexUV(index);
        uv[0] = t.x;
        uv[1] = t.y;
    }
    if (normal != nullptr && m_Layout.m_nNormal >= 0)
    {
        const C3DVector3 n = GetVertexNormal(index);
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
    }
    if (specular != nullptr && m_Layout.m_nSpecular >= 0)
        *specular = GetVertexSpecular(index);
}

C3DVector3 C3DObjectVerticesOpenGL12::GetVertexPosition(uint32_t index)
{
    const float* field = Field(index, 0);
    return field != nullptr ? C3DVector3{field[0], field[1], field[2]} : C3DObject::GetVertexPosition(index);
}

C3DVector2 C3DObjectVerticesOpenGL12::GetVertexUV(uint32_t index)
{
    const float* field = Field(index, m_Layout.m_nUV);
    return field != nullptr ? C3DVector2{field[0], 1.0f - field[1]} : C3DObject::GetVertexUV(index);
}

C3DVector2 C3DObjectVerticesOpenGL12::GetVertexUV2(uint32_t index)
{
    const float* field = Field(index, m_Layout.m_nUV2);
    return field != nullptr ? C3DVector2{field[0], 1.0f - field[1]} : C3DObject::GetVertexUV2(index);
}

C3DVector3 C3DObjectVerticesOpenGL12::GetVertexNormal(uint32_t index)
{
    const float* field = Field(index, m_Layout.m_nNormal);
    return field != nullptr ? C3DVector3{field[0], field[1], field[2]} : C3DObject::GetVertexNormal(index);
}

uint32_t C3DObjectVerticesOpenGL12::GetVertexColor(uint32_t index)
{
    const float* field = Field(index, m_Layout.m_nDiffuse);
    return field != nullptr ? SwapRedBlue(ReadWord(field)) : C3DObject::GetVertexColor(index);
}

uint32_t C3DObjectVerticesOpenGL12::GetVertexSpecular(uint32_t index)
{
    const float* field = Field(index, m_Layout.m_nSpecular);
    return field != nullptr ? ReadWord(field) : C3DObject::GetVertexSpecular(index);
}

void C3DObjectVerticesOpenGL12::DrawBatchImmediate(const C3DBatch* batch)
{
    if (batch == nullptr)
        return;
    const C3DEngineOpenGL12Data* data = Data();
    const bool twoUnits =
        (m_nRenderFlags & RENDER_TEXTURE_STAGES01) != 0 && data != nullptr && data->m_bMultitexture;
    const int8_t secondUV = m_Layout.m_nUV2 >= 0 ? m_Layout.m_nUV2 : m_Layout.m_nUV;

    glBegin(OpenGLPrimitive(batch->m_nPrimitiveType));
    for (uint32_t k = 0; k < batch->m_nIndexCount; ++k)
    {
        const uint32_t index = GetIndex(batch->m_nFirstIndex + k);
        const uint8_t* vertex = index != 0xFFFFFFFFu ? Vertex(index + batch->m_nFirstVertex) : nullptr;
        if (vertex == nullptr)
            continue;
        const uint8_t* colour = vertex + m_Layout.m_nDiffuse;
        glColor4f(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
        if (m_Layout.m_nUV >= 0)
        {
            const float* uv = reinterpret_cast<const float*>(vertex + m_Layout.m_nUV);
            if (twoUnits)
            {
                const float* uv2 = reinterpret_cast<const float*>(vertex + secondUV);
                glMultiTexCoord2fARB(GL_TEXTURE0_ARB, uv[0], uv[1]);
                glMultiTexCoord2fARB(GL_TEXTURE1_ARB, uv2[0], uv2[1]);
            }
            else
            {
                glTexCoord2f(uv[0], uv[1]);
            }
        }
        if (m_Layout.m_nSpecular >= 0)
        {
            GLfloat specular[4];
            ColourToFloats(ReadWord(vertex + m_Layout.m_nSpecular), specular);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        }
        if (m_Layout.m_nNormal >= 0)
        {
            const float* normal = reinterpret_cast<const float*>(vertex + m_Layout.m_nNormal);
            glNormal3f(normal[0], normal[1], normal[2]);
        }
        else if (m_Layout.m_bZeroNormal)
        {
            glNormal3f(0.0f, 0.0f, 0.0f);
        }
        const float* position = reinterpret_cast<const float*>(vertex);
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
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, m_Layout.m_nSize, vertex);
}

void C3DObjectVerticesOpenGL12::SetTexCoordPointer(uint32_t firstVertex)
{
    const float* uv = Field(firstVertex, m_Layout.m_nUV);
    if (uv == nullptr)
    {
        C3DObjectOpenGL12::SetTexCoordPointer(firstVertex);
        return;
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, m_Layout.m_nSize, uv);
}

void C3DObjectVerticesOpenGL12::SetNormalPointer(uint32_t firstVertex)
{
    const float* normal = Field(firstVertex, m_Layout.m_nNormal);
    if (normal == nullptr)
    {
        C3DObjectOpenGL12::SetNormalPointer(firstVertex);
        return;
    }
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, m_Layout.m_nSize, normal);
}

void C3DObjectVerticesOpenGL12::SetColorPointer(uint32_t firstVertex)
{
    const float* colour = Field(firstVertex, m_Layout.m_nDiffuse);
    if (colour == nullptr)
    {
        C3DObjectOpenGL12::SetColorPointer(firstVertex);
        return;
    }
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, m_Layout.m_nSize, colour);
}

C3DObjectLitTexOpenGL12::C3DObjectLitTexOpenGL12(CWorldPrivate* privateBlock)
    : C3DObjectVerticesOpenGL12(privateBlock, LAYOUT_LIT_TEX_GL)
{
}

C3DObjectLitMultiTexOpenGL12::C3DObjectLitMultiTexOpenGL12(CWorldPrivate* privateBlock)
    : C3DObjectVerticesOpenGL12(privateBlock, LAYOUT_LIT_MULTI_TEX_GL)
{
}

C3DObjectColorOpenGL12::C3DObjectColorOpenGL12(CWorldPrivate* privateBlock)
    : C3DObjectVerticesOpenGL12(privateBlock, LAYOUT_COLOR_GL)
{
}

C3DObjectColorTexOpenGL12::C3DObjectColorTexOpenGL12(CWorldPrivate* privateBlock)
    : C3DObjectVerticesOpenGL12(privateBlock, LAYOUT_COLOR_TEX_GL)
{
}

ResultCode C3DObjectColorTexOpenGL12::BeginDraw()
{
    if (m_p3DEngine != nullptr && m_p3DEngine->GetCamera() != nullptr)
        m_p3DEngine->GetCamera()->Set2DProjection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(m_pMatrix);
    return RESULT_OK;
}
