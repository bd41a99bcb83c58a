// Rebuilding an object from others: their union, each placed by the matrix it is drawn with, and a line
// list showing their vertex normals.
#include "core/data_path.h"
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object_build.h"
#include "engine3d/object_index.h"
#include "engine3d/object_private.h"
#include "engine3d/resource_name.h"
#include "engine3d/texture.h"

#include <algorithm>
#include <memory>
#include <new>

namespace
{
// The largest count a 32-bit field can hold; the totals below are 64-bit so that they can be
// compared with it before they are narrowed.
constexpr uint64_t MAX_COUNT = 0xFFFFFFFFull;

// What one source brings, taken once before this object is rebuilt (so that a source that is this object,
// emptied by the rebuild, brings nothing).
struct SourceCounts
{
    // Borrowed, and null when the caller's array has a gap; the three counts are then zero.
    C3DObject* m_pObject;
    uint32_t m_nSubsets;
    uint32_t m_nVertices;
    uint32_t m_nIndices;
};

// A snapshot of the sources' counts with their totals. Both rebuilds size the new mesh from the
// totals and then walk the same snapshot, so the number of items written matches the size asked
// for.
class CSources
{
public:
    CSources(C3DObject** objects, uint32_t count)
        : m_pCounts(new (std::nothrow) SourceCounts[count]), m_nCount(count), m_nSubsets(0), m_nVertices(0),
          m_nIndices(0)
    {
        // The totals stay zero here, and IsValid tells this failure apart from a list that is
        // really empty.
        if (!m_pCounts)
            return;
        for (uint32_t k = 0; k < count; ++k)
        {
            C3DObject* object = objects[k];
            C3DObjectIndex* index = object != nullptr ? object->GetIndexBuffer() : nullptr;
            SourceCounts& entry = m_pCounts[k];
            entry.m_pObject = object;
            entry.m_nSubsets = object != nullptr ? object->GetSubsetCount() : 0;
            entry.m_nVertices = object != nullptr ? object->GetVertexCount() : 0;
            entry.m_nIndices = index != nullptr ? index->GetIndexCount() : 0;
            // Summed in 64 bits: two sources of 3,000,000,000 would wrap to 1,705,032,704 in 32
            // bits and pass for a small mesh.
            m_nSubsets += entry.m_nSubsets;
            m_nVertices += entry.m_nVertices;
            m_nIndices += entry.m_nIndices;
        }
    }

    bool IsValid() const { return static_cast<bool>(m_pCounts) || m_nCount == 0; }
    uint32_t GetCount() const { return m_nCount; }
    const SourceCounts& operator[](uint32_t k) const { return m_pCounts[k]; }
    uint64_t GetSubsets() const { return m_nSubsets; }
    uint64_t GetVertices() const { return m_nVertices; }
    uint64_t GetIndices() const { return m_nIndices; }

    // Calls visit (source object, item number) for every item the count names, each non-empty source
    // locked while it is read.
    template <typename Visit> void ForEachItem(uint32_t SourceCounts::*count, Visit visit) const
    {
        // The member pointer picks which count drives the loop, so one walk serves indices and
        // vertices. Sources come in array order, which the callers' running positions and batch
        // bases depend on.
        for (uint32_t k = 0; k < m_nCount; ++k)
        {
            const SourceCounts& source = m_pCounts[k];
            // This also keeps a null source from being dereferenced, since its counts are zero.
            if (source.*count == 0)
                continue;
            source.m_pObject->Lock();
            for (uint32_t i = 0; i < source.*count; ++i)
                visit(source.m_pObject, i);
            source.m_pObject->Unlock(0);
        }
    }

private:
    std::unique_ptr<SourceCounts[]> m_pCounts;
    uint32_t m_nCount;
    uint64_t m_nSubsets;
    uint64_t m_nVertices;
    uint64_t m_nIndices;
};

// The source's position of a vertex in the space it is drawn in, and its other fields (zero where its
// format has none).
struct PlacedVertex
{
    // Already transformed, while the normal below is kept as the source stores it.
    float m_vPosition[3];
    uint32_t m_nDiffuse;
    float m_vUV[2];
    float m_vNormal[3];
    uint32_t m_nSpecular;
};

PlacedVertex ReadPlacedVertex(CWorldPrivate* privateBlock, C3DObject* source, uint32_t vertex)
{
    // Zeroed first, so a field that GetVertex leaves alone reads as zero.
    PlacedVertex out{};
    float position[3] = {0.0f, 0.0f, 0.0f};
    source->GetVertex(vertex, position, &out.m_nDiffuse, out.m_vUV, out.m_vNormal, &out.m_nSpecular);
    const float* matrix = source->GetMatrix();
    // A source without a matrix is taken to be in its drawn space already, and its position is
    // copied as it stands.
    if (matrix != nullptr)
        privateBlock->m_p3DMath->Vec3TransformPoint(out.m_vPosition, position, matrix);
    else
        std::copy(position, position + 3, out.m_vPosition);
    return out;
}
} // namespace

ResultCode C3DObjectPrivate::CreateFromObjects(C3DObject** objects, uint32_t count,
                                               const WCHAR* textureFolder)
{
    // The old buffers go before anything is counted, so a failure further down leaves this object
    // without its former mesh.
    if (Failed(ReleaseBuffers()))
        return RESULT_FAIL;
    // A null array counts as no sources, whatever the count says.
    const CSources sources(objects, objects != nullptr ? count : 0);
    // The subset total is checked here because it is narrowed in the next call; the vertex and
    // index totals are handed on in 64 bits.
    if (!sources.IsValid() || sources.GetSubsets() > MAX_COUNT)
        return RESULT_FAIL;
    if (Failed(BeginMesh(this, static_cast<uint32_t>(sources.GetSubsets()), sources.GetVertices(),
                         sources.GetIndices(), true)))
        return RESULT_FAIL;

    // Index values are copied unchanged: they stay relative to their batch's first vertex.
    uint32_t position = 0;
    // The running position lays the sources' indices end to end, in the same order in which the
    // batch loop below advances indexBase.
    sources.ForEachItem(&SourceCounts::m_nIndices,
                        [&](C3DObject* source, uint32_t i) { SetIndex(position++, source->GetIndex(i)); });

    // Positions through each source's current matrix; normals as they are.
    uint32_t vertex = 0;
    sources.ForEachItem(&SourceCounts::m_nVertices,
                        [&](C3DObject* source, uint32_t i)
                        {
                            const PlacedVertex v = ReadPlacedVertex(m_pPrivate, source, i);
                            SetVertex(vertex++, v.m_vPosition[0], v.m_vPosition[1], v.m_vPosition[2],
                                      v.m_nDiffuse, v.m_vUV[0], v.m_vUV[1], v.m_vNormal[0], v.m_vNormal[1],
                                      v.m_vNormal[2], v.m_nSpecular);
                        });

    // Batches moved by the bases, ids renumbered; textures shared, or reloaded from the folder.
    ResultCode result = RESULT_OK;
    // Where the current source's data begins in the merged buffers. After a first source of 100
    // vertices and 300 indices, a batch of the second that starts at vertex 0 and index 30 is
    // stored with vertex 100 and index 330.
    uint32_t vertexBase = 0;
    uint32_t indexBase = 0;
    uint32_t merged = 0;
    for (uint32_t k = 0; k < sources.GetCount(); ++k)
    {
        const SourceCounts& source = sources[k];
        for (uint32_t s = 0; s < source.m_nSubsets; ++s, ++merged)
        {
            C3DBatch record{};
            source.m_pObject->GetBatchRecord(s, &record);
            // Id -1 gives the batch its merged number, as the source's own id would name a batch
            // of the wrong source. The cull mode is worked out from the source's render flags
            // here, because those flags belong to the source and not to the batch.
            SetBatch(merged, record.m_nFirstVertex + vertexBase, record.m_nVertexCount,
                     record.m_nFirstIndex + indexBase, record.m_nIndexCount, record.m_nPrimitiveCount,
                     record.m_nPrimitiveType,
                     RenderFlagCullMode(source.m_pObject->GetRenderFlags(), record.m_nCullMode), -1);
            for (uint32_t stage = 0; stage < 2; ++stage)
            {
                C3DTexture* texture = source.m_pObject->GetTexture(s, stage);
                // Without a folder the same texture object is set, null included. With a folder, a
                // stage without a texture is passed over, and a failed reload is remembered while
                // the remaining subsets go on.
                if (textureFolder == nullptr)
                    SetTexture(texture, merged, stage);
                else if (texture != nullptr && Failed(ReloadTexture(texture, textureFolder, merged, stage)))
                    result = RESULT_FAIL;
            }
        }
        // Advanced only after the source's last subset, since its batches all share one base.
        vertexBase += source.m_nVertices;
        indexBase += source.m_nIndices;
    }

    Unlock(1);
    // A texture failure is reported here, but the merged geometry stays in place.
    return result;
}

ResultCode C3DObjectPrivate::ReloadTexture(C3DTexture* texture, const WCHAR* folder, uint32_t subset,
                                           uint32_t stage)
{
    // Without a name there is nothing to look for in the folder.
    const WCHAR* name = texture->GetName();
    if (name == nullptr)
        return RESULT_FAIL;
    // A shared scratch buffer of the private block: its previous content is lost with each reload.
    WCHAR* path = m_pPrivate->m_szTempPath;
    const size_t size = sizeof(m_pPrivate->m_szTempPath) / sizeof(m_pPrivate->m_szTempPath[0]);
    // A name that leaves the folder, or a path that does not fit, is a failure, never a cut name.
    if (!StaysInsideFolder(name) || !JoinPath(path, size, folder, name))
        return RESULT_FAIL;
    // The texture's own flags and format are passed on, so that only the place it is read from
    // changes.
    return LoadOneTextureFromFile(texture->GetFlags(), texture->GetFormat(), path, subset, stage);
}

ResultCode C3DObjectPrivate::CreateNormalsFromObjects(C3DObject** objects, uint32_t count, float length,
                                                      uint32_t color)
{
    if (Failed(ReleaseBuffers()))
        return RESULT_FAIL;
    const CSources sources(objects, objects != nullptr ? count : 0);
    if (!sources.IsValid())
        return RESULT_FAIL;
    const uint64_t lines = sources.GetVertices();
    // Each source vertex gives one line, hence two vertices and two indices, all in a single
    // batch. The doubling is done in 64 bits.
    if (Failed(BeginMesh(this, 1, 2 * lines, 2 * lines, true)))
        return RESULT_FAIL;
    SetSequentialIndices();

    uint32_t vertex = 0;
    sources.ForEachItem(&SourceCounts::m_nVertices,
                        [&](C3DObject* source, uint32_t i)
                        {
                            const PlacedVertex v = ReadPlacedVertex(m_pPrivate, source, i);
                            const float* p = v.m_vPosition;
                            const float* n = v.m_vNormal;
                            SetVertex(vertex++, p[0], p[1], p[2], color, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
                            // The end point is the position plus length times the normal: 1.0 with
                            // normal 0.5 and length 4 gives 3.0. The normal is not renormalised,
                            // so a short one draws a short line and a zero one a line without
                            // extent.
                            SetVertex(vertex++, static_cast<float>(p[0] + n[0] * static_cast<double>(length)),
                                      static_cast<float>(p[1] + n[1] * static_cast<double>(length)),
                                      static_cast<float>(p[2] + n[2] * static_cast<double>(length)), color,
                                      0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
                        });

    const uint32_t lineCount = static_cast<uint32_t>(lines);
    // Three source vertices give 6 vertices, 6 indices and 3 lines.
    SetBatch(0, 0, 2 * lineCount, 0, 2 * lineCount, lineCount, PRIMITIVE_LINE_LIST, CULL_NONE, -1);
    Unlock(1);
    return RESULT_OK;
}
