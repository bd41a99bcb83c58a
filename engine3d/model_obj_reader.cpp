// Reading Wavefront OBJ meshes (UTF-16LE text from two known exporters) into the raw mesh record: one
// triangle-list subset per group, quads split in two, one vertex per distinct pair of position and
// texture-coordinate indices.
#include "core/text.h"
#include "engine3d/model_obj_text.h"
#include "engine3d/model_table.h"
#include "engine3d/object_file.h"
#include "platform/win32/file_io.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
// Corner indices are packed into 16 bits each.
constexpr uint32_t OBJ_INDEX_LIMIT = 0xFFFF;

struct ObjVector
{
    float m_afValue[3];
};

struct ObjCorner
{
    uint32_t m_nPosition; // 1-based
    uint32_t m_nUV;       // 1-based
};

// What was read before a "g" line, and the group's material name.
struct ObjGroup
{
    uint32_t m_nPositions;
    uint32_t m_nUVs;
    uint32_t m_nCorners;
    WCHAR m_szMaterial[RAW_NAME_SLOT];
};

struct ObjTables
{
    CModelTable<ObjVector> m_Positions;
    CModelTable<ObjVector> m_UVs;
    CModelTable<ObjCorner> m_Corners;
    CModelTable<ObjGroup> m_Groups;
    // A material named before the first group belongs to no subset.
    WCHAR m_szStrayMaterial[RAW_NAME_SLOT];
};

enum class LineResult
{
    Done,
    OutOfMemory
};

bool AppendGroup(ObjTables& tables)
{
    ObjGroup* group = tables.m_Groups.Append();
    if (group == nullptr)
        return false;
    group->m_nPositions = static_cast<uint32_t>(tables.m_Positions.Count());
    group->m_nUVs = static_cast<uint32_t>(tables.m_UVs.Count());
    group->m_nCorners = static_cast<uint32_t>(tables.m_Corners.Count());
    return true;
}

bool ScanCorners(const WCHAR* line, uint32_t count, ObjCorner* corners)
{
    CObjLineScanner scan(line);
    if (!scan.Match("f "))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if ((i != 0 && !scan.Match(" ")) || !scan.Integer(&corners[i].m_nPosition) || !scan.Match("/") ||
            !scan.Integer(&corners[i].m_nUV))
            return false;
    return true;
}

bool ScanVector(const WCHAR* line, const char* keyword, ObjVector* vector)
{
    CObjLineScanner scan(line);
    return scan.Match(keyword) && scan.Float(&vector->m_afValue[0]) && scan.Float(&vector->m_afValue[1]) &&
           scan.Float(&vector->m_afValue[2]);
}

// Tries the line forms in order; the first that matches with all its values decides.
LineResult ReadBodyLine(const WCHAR* line, ObjTables& tables)
{
    WCHAR word[OBJ_LINE_UNITS];
    {
        CObjLineScanner scan(line);
        if (scan.Match("g ") && scan.String(word, OBJ_LINE_UNITS))
            return AppendGroup(tables) ? LineResult::Done : LineResult::OutOfMemory;
    }
    ObjVector vector;
    if (ScanVector(line, "v ", &vector))
        return tables.m_Positions.Append(vector) ? LineResult::Done : LineResult::OutOfMemory;
    if (ScanVector(line, "vt ", &vector))
        return tables.m_UVs.Append(vector) ? LineResult::Done : LineResult::OutOfMemory;
    {
        CObjLineScanner scan(line);
        if (scan.Match("usemtl ") && scan.String(word, OBJ_LINE_UNITS))
        {
            ObjGroup* group = tables.m_Groups.Last();
            StringCopyW(group != nullptr ? group->m_szMaterial : tables.m_szStrayMaterial, RAW_NAME_SLOT,
                        word);
            return LineResult::Done;
        }
    }
    ObjCorner corners[4] = {};
    const bool quad = ScanCorners(line, 4, corners);
    if (!quad && !ScanCorners(line, 3, corners))
        return LineResult::Done;
    // A quad is two triangles: 1-2-3 and 1-3-4.
    const ObjCorner split[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    for (uint32_t i = 0; i < (quad ? 6u : 3u); ++i)
        if (!tables.m_Corners.Append(split[i]))
            return LineResult::OutOfMemory;
    return LineResult::Done;
}

// Unit for unit.
bool SameText(const WCHAR* a, const WCHAR* b)
{
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

bool IsBanner(const WCHAR* line)
{
    return SameText(line, OBJ_BANNER_CINEMA4D) || SameText(line, OBJ_BANNER_MAX_EXPORTER);
}

// Every corner must name a position and a texture coordinate that were read, within the 16-bit packing.
bool CornersValid(const ObjTables& tables)
{
    const size_t positions = tables.m_Positions.Count();
    const size_t uvs = tables.m_UVs.Count();
    for (size_t c = 0; c < tables.m_Corners.Count(); ++c)
    {
        const ObjCorner& corner = tables.m_Corners[c];
        if (corner.m_nPosition == 0 || corner.m_nPosition > positions ||
            corner.m_nPosition > OBJ_INDEX_LIMIT || corner.m_nUV == 0 || corner.m_nUV > uvs ||
            corner.m_nUV > OBJ_INDEX_LIMIT)
            return false;
    }
    return true;
}

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
typedef std::unique_ptr<uint32_t[], FreeDeleter> WordArray;

WordArray AllocateWords(size_t count)
{
    return WordArray(static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * (count != 0 ? count : 1))));
}
} // namespace

ResultCode C3DObjectFile::LoadObj(const WCHAR* path)
{
    FILE* file = path != nullptr ? _wfopen(path, u"rb") : nullptr;
    if (file == nullptr)
    {
        if (m_pPrivate != nullptr)
            m_pPrivate->m_nLastError = RESULT_FILE_OPEN;
        return RESULT_FILE_OPEN;
    }
    const ResultCode result = ReadObj(file);
    std::fclose(file);
    return result;
}

ResultCode C3DObjectFile::ReadObj(FILE* file)
{
    if (file == nullptr)
        return RESULT_FAIL;
    WCHAR line[OBJ_LINE_UNITS];
    if (!ReadObjLine(file, line))
        return RESULT_FAIL;
    CutAtLastChar(line, u'\n');
    CutAtLastChar(line, u'\r');
    if (!IsBanner(line))
        return RESULT_FAIL;

    std::unique_ptr<ObjTables> tables(new (std::nothrow) ObjTables());
    if (tables == nullptr)
        return OutOfMemory();
    while (ReadObjLine(file, line))
        if (ReadBodyLine(line, *tables) == LineResult::OutOfMemory)
            return OutOfMemory();
    const uint32_t subsetCount = static_cast<uint32_t>(tables->m_Groups.Count());
    if (!AppendGroup(*tables))
        return OutOfMemory();
    if (!CornersValid(*tables))
        return RESULT_FAIL;

    // Distinct corners in order of first appearance are the vertices. Corners are sorted by their packed
    // value (ties by position), so that each learns the first corner with its value.
    const size_t corners = tables->m_Corners.Count();
    WordArray packed = AllocateWords(corners);
    WordArray order = AllocateWords(corners);
    WordArray vertexOf = AllocateWords(corners);
    if (packed == nullptr || order == nullptr || vertexOf == nullptr)
        return OutOfMemory();
    for (size_t c = 0; c < corners; ++c)
    {
        packed[c] = tables->m_Corners[c].m_nUV << 16 | tables->m_Corners[c].m_nPosition;
        order[c] = static_cast<uint32_t>(c);
    }
    std::sort(order.get(), order.get() + corners,
              [&packed](uint32_t a, uint32_t b)
              { return packed[a] != packed[b] ? packed[a] < packed[b] : a < b; });
    // vertexOf first holds the first corner of the same value, then the vertex number.
    for (size_t i = 0; i < corners; ++i)
        vertexOf[order[i]] =
            i != 0 && packed[order[i]] == packed[order[i - 1]] ? vertexOf[order[i - 1]] : order[i];
    uint32_t vertexCount = 0;
    for (size_t c = 0; c < corners; ++c)
        vertexOf[c] = vertexOf[c] == c ? vertexCount++ : vertexOf[vertexOf[c]];

    Release();
    if (Failed(Create(subsetCount, vertexCount, static_cast<uint32_t>(corners))))
        return RESULT_FAIL;
    C3DObjectRawData* record = m_pRawData;
    for (size_t c = 0; c < corners; ++c)
    {
        const uint32_t k = vertexOf[c];
        const ObjVector& position = tables->m_Positions[tables->m_Corners[c].m_nPosition - 1];
        const ObjVector& uv = tables->m_UVs[tables->m_Corners[c].m_nUV - 1];
        record->m_pPositions[3 * k + 0] = position.m_afValue[0];
        record->m_pPositions[3 * k + 1] = position.m_afValue[1];
        record->m_pPositions[3 * k + 2] = position.m_afValue[2];
        record->m_pUVs[2 * k + 0] = uv.m_afValue[0];
        record->m_pUVs[2 * k + 1] = 1.0f - uv.m_afValue[1];
        record->m_pColors[k] = 0xFFFFFFFFu;
        record->m_pSecondColors[k] = 0xFF000000u;
    }

    for (uint32_t s = 0; s < subsetCount; ++s)
    {
        const ObjGroup& group = tables->m_Groups[s];
        const ObjGroup& next = tables->m_Groups[s + 1];
        const uint32_t firstIndex = group.m_nCorners;
        const uint32_t indexCount = next.m_nCorners - group.m_nCorners;
        // The group's positions give the vertex range when its vertices lie there; otherwise (a position
        // used with several texture coordinates, a pair shared with an earlier group) the range is the
        // one its vertices span, so that no index leaves it.
        uint32_t firstVertex = group.m_nPositions;
        uint32_t groupVertices = next.m_nPositions - group.m_nPositions;
        uint32_t low = UINT32_MAX, high = 0;
        for (uint32_t c = firstIndex; c < firstIndex + indexCount; ++c)
        {
            low = std::min(low, vertexOf[c]);
            high = std::max(high, vertexOf[c]);
        }
        const bool inGroupRange =
            static_cast<uint64_t>(firstVertex) + groupVertices <= vertexCount &&
            (indexCount == 0 || (low >= firstVertex && high < firstVertex + groupVertices));
        if (!inGroupRange)
        {
            firstVertex = indexCount != 0 ? low : 0;
            groupVertices = indexCount != 0 ? high - low + 1 : 0;
        }
        for (uint32_t c = firstIndex; c < firstIndex + indexCount; ++c)
            record->m_pIndices[c] = vertexOf[c] - firstVertex;

        char* name = record->TextureName(s);
        uint32_t n = 0;
        for (; n < RAW_NAME_MAX && group.m_szMaterial[n] != 0; ++n)
            name[n] = static_cast<char>(group.m_szMaterial[n] & 0xFF);
        name[n] = 0;
        record->m_pTextureFlags[s] = IMPORTED_TEXTURE_FLAGS;
        record->m_pTextureFormats[s] = IMPORTED_TEXTURE_FORMAT;
        record->m_pBatches[s] = {s,          firstVertex,    groupVertices,           firstIndex,
                                 indexCount, indexCount / 3, PRIMITIVE_TRIANGLE_LIST, CULL_NONE};
    }
    return RESULT_OK;
}
