// TrueType faces rendered through FreeType into one atlas, and the glyph-atlas pair written from them.
#include "core/stream_packer.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "engine3d/texture_raw.h"
#include "platform/win32/file_io.h"
#include "present/zelph_font.h"
#include "present/zelph_font_glyph_atlas.h"
#include "present/zelph_font_glyph_file.h"

#include <cstdio>
#include <new>
#include <vector>

namespace
{
// The block made as large as size, or false when memory runs out.
bool SizeBlock(std::vector<uint8_t>& block, size_t size)
{
    // resize reports a lack of memory by throwing; caught here, it becomes a false that callers
    // can turn into a result code.
    try
    {
        block.resize(size);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const WCHAR* path, std::vector<uint8_t>& bytes)
{
    // A null path leaves the same way as a file that will not open. Binary mode keeps the bytes
    // unchanged, so the size from ftell matches what fread delivers.
    FILE* file = path != nullptr ? _wfopen(path, u"rb") : nullptr;
    if (file == nullptr)
        return false;
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(file) : -1;
    // One test covers both earlier steps, since a failed seek or a failed ftell leaves size at -1.
    // Without the seek back to the start, the read would begin at the end and get nothing.
    read = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (read)
    {
        // A short read counts as failure. An empty file passes: 0 bytes are asked for and 0
        // arrive.
        read = SizeBlock(bytes, static_cast<size_t>(size)) &&
               std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return read;
}
} // namespace

// Renders the face into an atlas, takes over its rectangles and metrics, then uploads the pixels
// as a texture for the quad object. Both loaders end here with the face bytes in a local vector. A
// face that cannot be rendered returns before the font is changed.
ResultCode CZelphFont::MakeFontTTFFromAddress(const WCHAR*, const void* address, uint32_t size,
                                              uint8_t charSize, uint8_t spaceSize)
{
    FontAtlas atlas;
    if (Failed(RenderGlyphTableAtlas(address, size, charSize, spaceSize, atlas)))
        return RESULT_FAIL;
    // Cell i belongs to character code GLYPH_FILE_FIRST_CODE + i, the same numbering SaveFontGlyph
    // uses.
    for (uint32_t i = 0; i < ATLAS_CELLS; ++i)
        SetGlyphRect(static_cast<uint16_t>(GLYPH_FILE_FIRST_CODE + i), atlas.m_aRects[i]);
    if (m_pMetrics != nullptr)
        *m_pMetrics = AtlasMetrics(atlas, charSize);

    C3DEngine* engine = GetEngine();
    C3DTexture* texture =
        engine != nullptr ? engine->CreateTexture(FONT_TEXTURE_FLAGS, FONT_TEXTURE_FORMAT) : nullptr;
    if (texture == nullptr)
        return RESULT_FAIL;
    const std::vector<uint8_t> pixels = AtlasBottomUp(atlas);
    const ResultCode created =
        texture->CreateFromPixels(ATLAS_WIDTH, atlas.m_nHeight, 8, pixels.data(), nullptr);
    if (Failed(created))
    {
        // The unfilled texture goes back to the engine that made it, before the quad object has
        // been given it.
        engine->ReleaseTexture(texture, 1);
        return created;
    }
    if (m_pQuadObject != nullptr)
        m_pQuadObject->SetTextureAll(texture, 0);
    return created;
}

ResultCode CZelphFont::LoadFontTTFFromPacker(PackerRecord* record, uint8_t charSize, uint8_t spaceSize)
{
    if (record == nullptr)
        return RESULT_FAIL;
    std::vector<uint8_t> face;
    // The callback sizes face to the entry and fills it by reference, so the bytes outlive the
    // stream work and can be rendered afterwards.
    ResultCode result =
        ReadFontStream(m_pPrivate, new (std::nothrow) CStreamPacker(STREAM_READ, record),
                       [&](CStream* stream)
                       {
                           if (!SizeBlock(face, record->m_nEntrySize))
                               return RESULT_OUT_OF_MEMORY;
                           // An empty entry skips the read and counts as success; the zero-size
                           // face is then left to RenderGlyphTableAtlas to judge.
                           return face.empty() || stream->Read(face.data(), 1, record->m_nEntrySize)
                                      ? RESULT_OK
                                      : RESULT_FAIL;
                       });
    if (Failed(result))
        return result;
    return MakeFontTTFFromAddress(record->m_szEntryName, face.data(), static_cast<uint32_t>(face.size()),
                                  charSize, spaceSize);
}

ResultCode CZelphFont::LoadFontTTFFromFile(const WCHAR* path, uint8_t charSize, uint8_t spaceSize)
{
    std::vector<uint8_t> face;
    if (!ReadWholeFile(path, face))
        return RESULT_FAIL;
    return MakeFontTTFFromAddress(path, face.data(), static_cast<uint32_t>(face.size()), charSize, spaceSize);
}

ResultCode CZelphFont::SaveFontGlyph(const WCHAR* path, uint8_t charSize, uint8_t spaceSize)
{
    std::vector<uint8_t> face;
    FontAtlas atlas;
    if (!ReadWholeFile(path, face) ||
        Failed(RenderGlyphTableAtlas(face.data(), face.size(), charSize, spaceSize, atlas)))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < ATLAS_CELLS; ++i)
        SetGlyphRect(static_cast<uint16_t>(GLYPH_FILE_FIRST_CODE + i), atlas.m_aRects[i]);
    // Held in a local because the glyph table needs the metrics even when the font has no
    // m_pMetrics to receive them.
    const FontMetrics metrics = AtlasMetrics(atlas, charSize);
    if (m_pMetrics != nullptr)
        *m_pMetrics = metrics;

    // The picture is written only beside a table that was.
    const std::u16string table =
        GlyphAtlasName(path, ATLAS_WIDTH, atlas.m_nHeight, charSize, spaceSize, u".glyph");
    if (Failed(SaveFileReplacing(table.c_str(), BuildGlyphFile(atlas.m_aRects, metrics))))
        return RESULT_FAIL;
    const std::u16string picture =
        GlyphAtlasName(path, ATLAS_WIDTH, atlas.m_nHeight, charSize, spaceSize, u".png");
    std::vector<uint8_t> texels = AtlasToRgba(atlas);
    C3DTextureRaw* image = new (std::nothrow) C3DTextureRaw(m_pPrivate);
    if (image == nullptr)
        return RESULT_OUT_OF_MEMORY;
    // 32 bits per pixel matches the RGBA texels. The image works on the vector's own memory, so
    // texels must stay alive and unresized until the save is done.
    image->Attach(ATLAS_WIDTH, static_cast<uint16_t>(atlas.m_nHeight), 32, texels.data());
    const ResultCode saved = image->SaveToFile(picture.c_str());
    // The texels stay ours: the record is deleted without its Release.
    delete image;
    return Failed(saved) ? RESULT_FAIL : RESULT_OK;
}
