/*
 * Index buffers in client memory, 16 or 32 bits wide, with an optional display list for each
 * batch. The base class owns the lists and their ids, and the template adds the index array.
 * Create allocates both, Lock opens the array for SetIndex and GetIndex, Unlock closes it, and
 * DrawBatch draws one batch from it. Release deletes the lists through GL, so it needs the context
 * current.
 */
#include "render_gl/index_gl.h"

#include "core/world_private.h"

#include <GL/glew.h>

#include <new>
#include <type_traits>

uint32_t OpenGLPrimitive(uint32_t primitiveType)
{
    // Indexed by the primitive type's number, so the order matters: 3 gives GL_LINES. Numbers from
    // 6 up fall back to triangles.
    static const GLenum PRIMITIVES[6] = {GL_TRIANGLE_STRIP, GL_TRIANGLES,  GL_TRIANGLE_FAN,
                                         GL_LINES,          GL_LINE_STRIP, GL_POINTS};
    return primitiveType < 6 ? PRIMITIVES[primitiveType] : static_cast<uint32_t>(GL_TRIANGLES);
}

// Four primitives take 6 indices as a strip or fan, 12 as a triangle list and 5 as a line strip.
// An unknown type gives 0, which DrawBatch takes as nothing to draw.
uint32_t IndexCountForPrimitives(uint32_t primitiveType, uint32_t primitiveCount)
{
    switch (primitiveType)
    {
    case PRIMITIVE_TRIANGLE_STRIP:
    case PRIMITIVE_TRIANGLE_FAN:
        return primitiveCount + 2;
    case PRIMITIVE_TRIANGLE_LIST:
        return 3 * primitiveCount;
    case PRIMITIVE_LINE_LIST:
        return 2 * primitiveCount;
    case PRIMITIVE_LINE_STRIP:
        return primitiveCount + 1;
    case PRIMITIVE_POINT_LIST:
        return primitiveCount;
    default:
        return 0;
    }
}

C3DObjectIndexOpenGL12::C3DObjectIndexOpenGL12(CWorldPrivate* privateBlock)
    : C3DObjectIndex(privateBlock), m_pListIds(nullptr), m_nListBase(0), m_nListCount(0)
{
}

C3DObjectIndexOpenGL12::~C3DObjectIndexOpenGL12()
{
    delete[] m_pListIds;
}

// GL never gives a list the name 0, so 0 can stand for no list.
uint32_t C3DObjectIndexOpenGL12::GetListId(uint32_t batch) const
{
    return m_pListIds != nullptr && batch < m_nBatchCount ? m_pListIds[batch] : 0;
}

// The lists are one consecutive range starting at m_nListBase. The ids are zeroed up to
// m_nBatchCount, so this has to run while that count still matches the array.
void C3DObjectIndexOpenGL12::DeleteLists()
{
    if (m_nListCount != 0)
        glDeleteLists(m_nListBase, static_cast<GLsizei>(m_nListCount));
    m_nListBase = 0;
    m_nListCount = 0;
    if (m_pListIds != nullptr)
        for (uint32_t batch = 0; batch < m_nBatchCount; ++batch)
            m_pListIds[batch] = 0;
}

// Takes over ownership of the range. The ids are zeroed on the way, so they have to be filled in
// after this call.
void C3DObjectIndexOpenGL12::AdoptLists(uint32_t base, uint32_t count)
{
    DeleteLists();
    m_nListBase = base;
    m_nListCount = count;
}

ResultCode C3DObjectIndexOpenGL12::Release()
{
    DeleteLists();
    delete[] m_pListIds;
    m_pListIds = nullptr;
    return Failed(C3DObjectIndex::Release()) ? RESULT_FAIL : RESULT_OK;
}

ResultCode C3DObjectIndexOpenGL12::Create(uint32_t batchCount, uint32_t indexCount)
{
    // Lists of the old batches go with them.
    DeleteLists();
    delete[] m_pListIds;
    // The parentheses zero the array, so GetListId reports no list until ids are entered.
    m_pListIds = new (std::nothrow) uint32_t[batchCount]();
    if (m_pListIds == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    return Failed(C3DObjectIndex::Create(batchCount, indexCount)) ? RESULT_FAIL : RESULT_OK;
}

template <typename Index>
C3DObjectIndexWidthOpenGL12<Index>::C3DObjectIndexWidthOpenGL12(CWorldPrivate* privateBlock)
    : C3DObjectIndexOpenGL12(privateBlock), m_pIndices(nullptr), m_pLocked(nullptr)
{
}

template <typename Index> C3DObjectIndexWidthOpenGL12<Index>::~C3DObjectIndexWidthOpenGL12()
{
    delete[] m_pIndices;
}

template <typename Index> ResultCode C3DObjectIndexWidthOpenGL12<Index>::Release()
{
    if (Failed(C3DObjectIndexOpenGL12::Release()))
        return RESULT_FAIL;
    delete[] m_pIndices;
    m_pIndices = nullptr;
    m_pLocked = nullptr;
    return RESULT_OK;
}

template <typename Index> void* C3DObjectIndexWidthOpenGL12<Index>::GetIndices(uint8_t* indexSize)
{
    if (indexSize != nullptr)
        *indexSize = sizeof(Index);
    return m_pIndices;
}

// Neither flushes the remembered states nor sets vertex arrays; the caller must have done both.
// The range test subtracts instead of adding so that it can't overflow: with 100 indices, a batch
// of 12 starting at 90 exceeds the 10 left and is skipped.
template <typename Index> ResultCode C3DObjectIndexWidthOpenGL12<Index>::DrawBatch(const C3DBatch* batch)
{
    if (batch == nullptr || m_pIndices == nullptr)
        return RESULT_OK;
    const uint32_t count = IndexCountForPrimitives(batch->m_nPrimitiveType, batch->m_nPrimitiveCount);
    // Only indices that the buffer holds are drawn.
    if (count == 0 || batch->m_nFirstIndex > m_nIndexCount || count > m_nIndexCount - batch->m_nFirstIndex)
        return RESULT_OK;
    const GLenum type = std::is_same<Index, uint16_t>::value ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    glDrawElements(OpenGLPrimitive(batch->m_nPrimitiveType), static_cast<GLsizei>(count), type,
                   m_pIndices + batch->m_nFirstIndex);
    return RESULT_OK;
}

template <typename Index>
ResultCode C3DObjectIndexWidthOpenGL12<Index>::Create(uint32_t batchCount, uint32_t indexCount)
{
    // Running out of memory in the base comes back as RESULT_FAIL; m_nLastError still holds the
    // cause.
    if (Failed(C3DObjectIndexOpenGL12::Create(batchCount, indexCount)))
        return RESULT_FAIL;
    delete[] m_pIndices;
    // It would otherwise point into the array just freed.
    m_pLocked = nullptr;
    m_pIndices = new (std::nothrow) Index[indexCount]();
    if (m_pIndices == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    return RESULT_OK;
}

template <typename Index> ResultCode C3DObjectIndexWidthOpenGL12<Index>::Lock()
{
    // No copy is made, so writes land directly in the array that DrawBatch reads. Before Create
    // this stays null and SetIndex does nothing.
    m_pLocked = m_pIndices;
    return RESULT_OK;
}

template <typename Index> void C3DObjectIndexWidthOpenGL12<Index>::SetIndex(uint32_t position, uint32_t value)
{
    if (m_pLocked != nullptr && position < m_nIndexCount)
        m_pLocked[position] = static_cast<Index>(value);
}

template <typename Index> uint32_t C3DObjectIndexWidthOpenGL12<Index>::GetIndex(uint32_t position)
{
    // All bits set means not locked or out of range.
    return m_pLocked != nullptr && position < m_nIndexCount ? static_cast<uint32_t>(m_pLocked[position])
                                                            : 0xFFFFFFFFu;
}

template <typename Index> ResultCode C3DObjectIndexWidthOpenGL12<Index>::Unlock(uint8_t)
{
    m_pLocked = nullptr;
    return RESULT_OK;
}

// The template's bodies are in this source file, so other sources can link only against the widths
// instantiated here.
template class C3DObjectIndexWidthOpenGL12<uint16_t>;
template class C3DObjectIndexWidthOpenGL12<uint32_t>;
