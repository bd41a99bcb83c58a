#pragma once
// The paged font for texts with more than 256 characters: glyphs in pages of 256, each page with its own
// atlas texture, metrics and subset of the one quad object, so that a text mixing pages is drawn with one
// fill. Its texts are in symbol form: symbol s is cell s mod 256 of page s div 256. The pages come from a
// ".charset" file; each page's script mask says which writing systems need it and its remap table turns
// its symbols back into character codes.
#include "present/zelph_font.h"
#include "present/zelph_font_charset_file.h"

#include <cstdint>
#include <vector>

class CZelphFontCharset : public CZelphFont
{
public:
    // No pages, textures or counters.
    explicit CZelphFontCharset(CWorldPrivate* privateBlock);
    ~CZelphFontCharset() override;

    // The source's pages, rectangles and metrics copied, its page textures shared; RESULT_FAIL when the
    // source is not a charset font or no quad object can be made.
    ResultCode CopyFrom(CZelphFont* source, uint32_t maxQuads) override;
    // The quad object alone: the pages, subsets and rectangles come from the charset file.
    ResultCode Load(uint8_t flags, uint32_t maxQuads) override;
    ResultCode Release() override;
    // One batch per page: page p's quads go to its own range of vertices from p x 6 x max quads. Symbols
    // of pages the font does not have are skipped.
    ResultCode BuildTextQuads(C3DVector3* out, const WCHAR* cursor, float lineStartX, const C3DVector3* pen,
                              uint16_t flags, uint32_t vertexArgb, float scaleX, float lineHeight,
                              const void* extra, uint32_t extraStride) override;
    // Each symbol measured with its page's metrics.
    ResultCode MeasureText(C3DVector3* out, const WCHAR* text, float scaleX, float lineHeight) override;
    // Every symbol measured with the first page's metrics; symbols past the pages take no room.
    int32_t WrapText(float scaleX, float scaleY, const WCHAR* text, WCHAR* out, uint32_t outSize,
                     uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet, const WCHAR* noStartSet,
                     uint8_t keepTrailingBreak) override;

    // WrapText with each symbol's page metrics; a break character ending the text is dropped.
    virtual int32_t WrapTextPaged(float scaleX, float scaleY, const WCHAR* text, WCHAR* out, uint32_t outSize,
                                  uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet,
                                  const WCHAR* noStartSet);
    // The charset file from memory, an archive entry or a disk file.
    virtual ResultCode MakeFontCharsetFromAddress(const void* address, uint32_t size);
    virtual ResultCode LoadFontCharsetFromPacker(PackerRecord* record);
    virtual ResultCode LoadFontCharsetFromFile(const WCHAR* path);
    // Texture i on stage 0 of page i's subset; RESULT_FAIL, nothing set, for more textures than the
    // file's texture count or than there are pages.
    virtual ResultCode SetPageTextures(C3DTexture** textures, uint32_t count);
    virtual void ReservedCharset(uint32_t value);
    // Symbols back to character codes in place; symbols of missing pages or past a page's remap table stay.
    virtual ResultCode RemapText(WCHAR* text);
    // Replaces all pages with those of the file; on failure the font has no pages.
    virtual ResultCode ReadCharset(CStream* stream);

    uint32_t GetPageCount() const { return static_cast<uint32_t>(m_Charset.m_Pages.size()); }
    uint32_t GetTextureCount() const { return m_Charset.m_nTextureCount; }
    const CharsetPage& GetPage(uint32_t page) const { return m_Charset.m_Pages[page]; }

private:
    static float PageGlyphWidth(const CZelphFont* font, uint16_t symbol);
    static float FirstPageGlyphWidth(const CZelphFont* font, uint16_t symbol);
    // Takes the pages, points the base's glyph table and metrics at them and rebuilds the subsets.
    ResultCode UsePages(CharsetData&& data);
    // The base's glyph table and metrics point into the pages: they are never the base's to free.
    void ForgetPages();
    ResultCode ReadCharsetFrom(CStream* stream);

    CharsetData m_Charset;
    std::vector<uint32_t> m_aPageVertices;
};
