#pragma once
// OpenGL index buffers: indices in plain memory, one display-list id per batch, and the indexed draw of
// one batch on the client-array path.
#include "engine3d/object_index.h"

#include <cstdint>

// The OpenGL primitive of a C3DPrimitiveType (triangles for an unknown type).
uint32_t OpenGLPrimitive(uint32_t primitiveType);
// Indices that primitiveCount primitives of the type take.
uint32_t IndexCountForPrimitives(uint32_t primitiveType, uint32_t primitiveCount);

class C3DObjectIndexOpenGL12 : public C3DObjectIndex
{
public:
    explicit C3DObjectIndexOpenGL12(CWorldPrivate* privateBlock);
    ~C3DObjectIndexOpenGL12() override;

    // Deletes the display lists and frees the id array, then the base's release.
    ResultCode Release() override;
    // The zeroed id array, then the base's records.
    ResultCode Create(uint32_t batchCount, uint32_t indexCount) override;

    // Display lists of the batches: id of batch b (0: none).
    uint32_t GetListId(uint32_t batch) const;
    // The object's compilation: lists base .. base + count - 1 are this buffer's from now on; batch b's
    // list is base + b. Deletes lists kept before.
    void AdoptLists(uint32_t base, uint32_t count);
    void DeleteLists();
    uint32_t GetListBase() const { return m_nListBase; }

    uint32_t* m_pListIds;

private:
    // The range generated for the lists, deleted as a whole.
    uint32_t m_nListBase;
    uint32_t m_nListCount;
};

// The 16-bit and 32-bit kinds.
template <typename Index> class C3DObjectIndexWidthOpenGL12 : public C3DObjectIndexOpenGL12
{
public:
    explicit C3DObjectIndexWidthOpenGL12(CWorldPrivate* privateBlock);
    ~C3DObjectIndexWidthOpenGL12() override;

    // The base's release, then the index array.
    ResultCode Release() override;
    void* GetIndices(uint8_t* indexSize) override;
    ResultCode DrawBatch(const C3DBatch* batch) override;
    ResultCode Create(uint32_t batchCount, uint32_t indexCount) override;
    ResultCode Lock() override;
    // Valid while locked: the value is stored in the index width (16-bit values are cut).
    void SetIndex(uint32_t position, uint32_t value) override;
    uint32_t GetIndex(uint32_t position) override;
    ResultCode Unlock(uint8_t value) override;

    Index* m_pIndices;
    Index* m_pLocked;
};

extern template class C3DObjectIndexWidthOpenGL12<uint16_t>;
extern template class C3DObjectIndexWidthOpenGL12<uint32_t>;

class C3DObjectIndex16OpenGL12 : public C3DObjectIndexWidthOpenGL12<uint16_t>
{
public:
    using C3DObjectIndexWidthOpenGL12<uint16_t>::C3DObjectIndexWidthOpenGL12;
};

class C3DObjectIndex32OpenGL12 : public C3DObjectIndexWidthOpenGL12<uint32_t>
{
public:
    using C3DObjectIndexWidthOpenGL12<uint32_t>::C3DObjectIndexWidthOpenGL12;
};
