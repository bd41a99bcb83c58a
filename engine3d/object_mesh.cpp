// Mesh loading and saving: the loaders by source drive the model-file object, LoadFromRaw builds the
// object and its textures from the file's record, SaveToRaw and SaveToFile go the other way.
#include "core/data_path.h"
#include "core/file_presence.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/text.h"
#include "engine3d/object.h"
#include "engine3d/object_build.h"
#include "engine3d/object_file.h"
#include "engine3d/object_index.h"
#include "engine3d/resource_name.h"
#include "engine3d/texture.h"

#include <cstring>
#include <new>

namespace
{
// Where the textures of a loaded mesh come from, tried in this order.
struct TextureSources
{
    // LoadFromRaw uses the first of these three that is not null. A texture that fails there is
    // not looked up in the next one.
    const WCHAR* m_szFolder;
    StaticDataFinder m_pfnStaticFinder;
    PackerFinder m_pfnPackerFinder;
};

// Selects the reader in LoadMesh and also which name the object keeps afterwards.
enum class MeshSource
{
    Address,
    Packer,
    File
};

// The low byte of each unit, at most RAW_NAME_MAX of them.
void NarrowName(const WCHAR* text, char* slot)
{
    // The slot needs room for RAW_NAME_MAX characters and the terminator. A null text gives an
    // empty name, and a unit such as 0x0141 is stored as 0x41.
    uint32_t n = 0;
    if (text != nullptr)
        for (; n < RAW_NAME_MAX && text[n] != 0; ++n)
            slot[n] = static_cast<char>(text[n] & 0xFF);
    slot[n] = 0;
}
} // namespace

// One pattern for the six loaders: the model-file object reads the source, the object is built from its
// record, and the object keeps the name it was loaded under.
static ResultCode LoadMesh(C3DObject* object, MeshSource source, const void* address, uint32_t size,
                           const WCHAR* name, PackerRecord* record, const TextureSources& textures)
{
    CWorldPrivate* world = object->m_pPrivate;
    // The model-file object lives only for this call: LoadFromRaw copies what it needs, and both
    // success and failure reach the release at the end.
    C3DObjectFile* file = new (std::nothrow) C3DObjectFile(world);
    if (file == nullptr)
    {
        world->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    ResultCode result;
    switch (source)
    {
    case MeshSource::Address:
        result = file->MakeFromAddress(address, size, name);
        break;
    case MeshSource::Packer:
        result = file->LoadFromPacker(record);
        break;
    default:
        result = file->LoadFromFile(name);
        break;
    }
    // The entry's name is taken before the textures are looked up: the record may be the world's
    // archive record, which the lookups move on to other entries.
    WCHAR entryName[MAX_PATH] = {};
    // A null record leaves the name empty.
    if (source == MeshSource::Packer && record != nullptr)
        StringCopyW(entryName, MAX_PATH, record->m_szEntryName);
    if (!Failed(result))
        result = object->LoadFromRaw(file, textures.m_pfnStaticFinder, textures.m_pfnPackerFinder,
                                     textures.m_szFolder);
    // The name changes only after a load that did not fail; otherwise the object keeps its earlier
    // one.
    if (!Failed(result))
    {
        // An archive entry keeps its entry name, a file its name as ResourceRelativeName gives it,
        // and a memory block the caller's name. A memory block without a name leaves the old one
        // in place.
        if (source == MeshSource::Packer)
            ReplaceName(&object->m_szFileName, entryName);
        else if (source == MeshSource::File)
            ReplaceName(&object->m_szFileName, ResourceRelativeName(world, name));
        else if (name != nullptr)
            ReplaceName(&object->m_szFileName, name);
    }
    file->Release();
    delete file;
    return result;
}

// Textures are looked up with the world's static finder, so they come from memory as the mesh
// does.
ResultCode C3DObject::MakeFromAddress(const void* address, uint32_t size, const WCHAR* name)
{
    return LoadMesh(this, MeshSource::Address, address, size, name, nullptr,
                    {nullptr, m_pPrivate->m_pfnStaticFinder, nullptr});
}

// The mesh comes from memory but its textures from an archive, through the caller's finder.
ResultCode C3DObject::MakeFromAddressEx(const void* address, uint32_t size, const WCHAR* name,
                                        PackerFinder packerFinder)
{
    return LoadMesh(this, MeshSource::Address, address, size, name, nullptr,
                    {nullptr, nullptr, packerFinder});
}

ResultCode C3DObject::LoadFromPacker(PackerRecord* record)
{
    return LoadMesh(this, MeshSource::Packer, nullptr, 0, nullptr, record,
                    {nullptr, nullptr, m_pPrivate->m_pfnPackerFinder});
}

// The reverse mix: an archived mesh whose textures are found in memory.
ResultCode C3DObject::LoadFromPackerEx(PackerRecord* record, StaticDataFinder staticFinder)
{
    return LoadMesh(this, MeshSource::Packer, nullptr, 0, nullptr, record, {nullptr, staticFinder, nullptr});
}

// The folder is the only texture source here, so with a null folder a mesh that needs textures
// reports a failure.
ResultCode C3DObject::LoadFromFile(const WCHAR* path, const WCHAR* textureFolder)
{
    return LoadMesh(this, MeshSource::File, nullptr, 0, path, nullptr, {textureFolder, nullptr, nullptr});
}

// The folder wins when it is given; the static finder comes next and the packer finder last.
ResultCode C3DObject::LoadFromFileEx(const WCHAR* path, const WCHAR* textureFolder,
                                     StaticDataFinder staticFinder, PackerFinder packerFinder)
{
    return LoadMesh(this, MeshSource::File, nullptr, 0, path, nullptr,
                    {textureFolder, staticFinder, packerFinder});
}

ResultCode C3DObject::LoadFromRaw(C3DObjectFile* file, StaticDataFinder staticFinder,
                                  PackerFinder packerFinder, const WCHAR* textureFolder)
{
    const C3DObjectRawData* record = file != nullptr ? file->GetRawData() : nullptr;
    if (record == nullptr)
        return RESULT_FAIL;
    // Create must come first, because the three counts size the buffers that the loops below fill.
    if (Failed(Create(record->m_nSubsetCount, record->m_nVertexCount, record->m_nIndexCount)))
        return RESULT_FAIL;
    Lock();
    for (uint32_t i = 0; i < record->m_nIndexCount; ++i)
        SetIndex(i, record->m_pIndices[i]);
    for (uint32_t i = 0; i < record->m_nVertexCount; ++i)
    {
        // The arrays are packed without gaps: vertex 2 has its position at floats 6 to 8 and its
        // UV at 4 and 5. The cast makes the product a size_t, so a large vertex number does not
        // wrap in 32 bits where size_t is wider.
        const float* p = &record->m_pPositions[3 * static_cast<size_t>(i)];
        const float* uv = &record->m_pUVs[2 * static_cast<size_t>(i)];
        const float* n = &record->m_pNormals[3 * static_cast<size_t>(i)];
        SetVertex(i, p[0], p[1], p[2], record->m_pColors[i], uv[0], uv[1], n[0], n[1], n[2],
                  record->m_pSecondColors[i]);
    }

    ResultCode result = RESULT_OK;
    // An object with neither flag set ignores the texture names, and their absence is no failure.
    const bool textured = (m_nRenderFlags & (RENDER_TEXTURE_STAGE0 | RENDER_TEXTURE_STAGES01)) != 0;
    for (uint32_t k = 0; k < record->m_nSubsetCount; ++k)
    {
        const C3DBatch& batch = record->m_pBatches[k];
        // The id is passed on from the file, unlike in a merge, where batches are renumbered. Only
        // the cull mode is adapted, to this object's render flags.
        SetBatch(k, batch.m_nFirstVertex, batch.m_nVertexCount, batch.m_nFirstIndex, batch.m_nIndexCount,
                 batch.m_nPrimitiveCount, batch.m_nPrimitiveType,
                 LoadedCullMode(m_nRenderFlags, batch.m_nCullMode), static_cast<int32_t>(batch.m_nId));
        // A raw byte copy, so the record and the object must share the same material layout.
        if (C3DMaterial* material = GetMaterial(k))
            std::memcpy(material, &record->m_pMaterials[k], sizeof(C3DMaterial));

        const char* textureName = record->TextureName(k);
        // An empty name means that the subset has no texture, which is not an error.
        if (textureName[0] == 0 || !textured)
            continue;
        WCHAR name[RAW_NAME_SLOT];
        uint32_t n = 0;
        // Undoes NarrowName. The step through unsigned char keeps byte 0xE9 as 0x00E9; a signed
        // char would be extended to 0xFFE9. Stopping at RAW_NAME_MAX leaves room for the
        // terminator.
        for (; n < RAW_NAME_MAX && textureName[n] != 0; ++n)
            name[n] = static_cast<WCHAR>(static_cast<unsigned char>(textureName[n]));
        name[n] = 0;
        const uint32_t flags = record->m_pTextureFlags[k];
        const uint32_t format = record->m_pTextureFormats[k];
        // A name from the file that is absolute or steps up out of its folder is a missing texture.
        const bool inside = StaysInsideFolder(name);

        // Null means the texture loaded; otherwise it holds the log line for the source that
        // failed.
        const WCHAR* failedLine = nullptr;
        // The texture is there: a failure reads as a file that cannot be read, not a missing one.
        bool found = false;
        WCHAR path[MAX_PATH + RAW_NAME_SLOT];
        const WCHAR* shown = name;
        if (textureFolder != nullptr)
        {
            // A path that does not fit is a missing texture, never a cut name.
            const bool joined = JoinPath(path, MAX_PATH + RAW_NAME_SLOT, textureFolder, name);
            // After a failed join the path is not usable text, so the messages show the bare name.
            shown = joined ? path : name;
            // The order matters: the path is tested on disk only once it has been joined and the
            // name has passed the folder check.
            found = joined && inside && FileIsPresent(path);
            if (!found || Failed(LoadOneTextureFromFile(flags, format, path, k, 0)))
                failedLine = u"# C3DObject::LoadFromRaw LoadOneTextureFromFile failed! \"%s\"\n";
        }
        else if (staticFinder != nullptr)
        {
            // One record in the world serves all lookups, so the texture must be made from it
            // before the next subset's lookup overwrites it.
            StaticDataRecord* block = &m_pPrivate->m_StaticData;
            found = inside && !Failed(staticFinder(name, block));
            if (!found || Failed(MakeOneTextureFromAddress(flags, format, block->m_pAddress, block->m_nSize,
                                                           k, 0, name)))
                failedLine = u"# C3DObject::LoadFromRaw MakeOneTextureFromAddress failed! \"%s\"\n";
        }
        else if (packerFinder != nullptr)
        {
            // The world's archive record is moved to the texture's entry, which is why LoadMesh
            // saves the mesh's entry name beforehand.
            PackerRecord* archive = &m_pPrivate->m_MainPacker;
            found = inside && !Failed(packerFinder(name, archive));
            if (!found || Failed(LoadOneTextureFromPacker(flags, format, archive, k, 0)))
                failedLine = u"# C3DObject::LoadFromRaw LoadOneTextureFromPacker failed! \"%s\"\n";
        }
        else
        {
            // A texture is named but no source was given. The subset stays untextured and nothing
            // is logged.
            result = RESULT_FAIL;
            continue;
        }
        if (failedLine != nullptr)
        {
            Log(m_pPrivate->m_szLogPath, 0, failedLine, shown);
            FormatStringN(m_pPrivate->m_szLastError, MAX_PATH, FileFailureFormat(found), shown);
            // The loop goes on to the next subset, so after several failures the last error
            // describes the last one.
            m_pPrivate->m_nLastError = RESULT_TEXTURE_MISSING;
            result = RESULT_TEXTURE_MISSING;
        }
    }
    // Reached after texture failures too: the geometry, batches and materials are in place
    // whatever the result says.
    Unlock(1);
    return result;
}

ResultCode C3DObject::SaveToRaw(C3DObjectFile* file, uint32_t)
{
    if (file == nullptr || m_pIndex == nullptr)
        return RESULT_FAIL;
    Lock();
    // Drops any record the file object already held before Create makes one of the new size.
    file->Release();
    // The object is locked by now, so this early exit has to unlock it as well.
    if (Failed(file->Create(m_nSubsetCount, m_nVertexCount, m_pIndex->GetIndexCount())))
    {
        Unlock(0);
        return RESULT_FAIL;
    }
    C3DObjectRawData* record = file->GetRawData();
    // The kind is stored as it stands, while the index values below are read through GetIndex,
    // whatever their width in the buffer.
    record->m_nIndexWidth = m_pIndex->m_nKind;
    for (uint32_t i = 0; i < record->m_nIndexCount; ++i)
        record->m_pIndices[i] = m_pIndex->GetIndex(i);
    // GetVertex writes straight into the record's arrays, at the same strides of 3, 2 and 3 floats
    // that LoadFromRaw reads.
    for (uint32_t i = 0; i < record->m_nVertexCount; ++i)
        GetVertex(i, &record->m_pPositions[3 * static_cast<size_t>(i)], &record->m_pColors[i],
                  &record->m_pUVs[2 * static_cast<size_t>(i)],
                  &record->m_pNormals[3 * static_cast<size_t>(i)], &record->m_pSecondColors[i]);
    for (uint32_t k = 0; k < record->m_nSubsetCount; ++k)
    {
        // The whole record is copied, its id included, so a subset drawn through another batch is
        // still so after loading.
        if (const C3DBatch* batch = m_pIndex->GetBatchAddress(k))
            record->m_pBatches[k] = *batch;
        if (const C3DMaterial* material = GetMaterial(k))
            std::memcpy(&record->m_pMaterials[k], material, sizeof(C3DMaterial));
        // The texture's name goes to the subset's texture-name slot, so that a saved mesh keeps it.
        if (C3DTexture* texture = GetTexture(k, 0))
        {
            // Only the stage 0 texture is recorded, by name, flags and format; its image data is
            // not part of the record.
            NarrowName(texture->GetName(), record->TextureName(k));
            record->m_pTextureFlags[k] = texture->GetFlags();
            record->m_pTextureFormats[k] = texture->GetFormat();
        }
    }
    Unlock(1);
    return RESULT_OK;
}

ResultCode C3DObject::SaveToFile(const WCHAR* path, uint32_t flags)
{
    // Checked before the file object is allocated; SaveToRaw would refuse the same case.
    if (m_pIndex == nullptr)
        return RESULT_FAIL;
    C3DObjectFile* file = new (std::nothrow) C3DObjectFile(m_pPrivate);
    if (file == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    ResultCode result = SaveToRaw(file, flags);
    // The path is touched only once the record is complete, so a failed conversion does not
    // disturb a file already there.
    if (!Failed(result))
        result = file->SaveToFile(path, flags);
    file->Release();
    delete file;
    return result;
}
