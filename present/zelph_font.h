#pragma once
// The text renderer: a table of 256 glyph rectangles cut from one atlas texture, the atlas metrics and one
// dynamic quad object. Every text is measured, aligned, wrapped and drawn through it as one textured quad
// per character, written into the quad object and drawn at once. Text is UTF-16 in the world's virtual
// screen coordinates (x right, y down).
#include "core/base_object.h"
#include "core/packer.h"
#include "core/result.h"
#include "core/world_private.h"
#include "engine3d/vector.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DEngine;
class C3DObject;
class C3DTexture;
class CParam;
class CStream;
struct FT_FaceRec_;

// Bits of the u16 text flags read by every layout and drawing operation.
enum TextFlags : uint16_t
{
    TEXT_CENTER_X_ON_POINT = 0x0001,
    TEXT_CENTER_Y_ON_POINT = 0x0002,
    TEXT_CENTER_X_ON_SCREEN = 0x0004,
    TEXT_CENTER_Y_ON_SCREEN = 0x0008,
    TEXT_RIGHT_OF_SCREEN = 0x0010,
    TEXT_ROTATED_SCREEN = 0x0020, // quads written with screen X = text y, screen Y = height - text x
    TEXT_HALF_TURN = 0x0040,      // both scales negated, drawn from the opposite corner of the box
    TEXT_CHAR_GROWTH = 0x0080,    // each quad grown by an (x, y) pair from the caller's table
    TEXT_SHADOW = 0x0100,         // drawn once more first, moved by (2, 2), black with the text's alpha
    TEXT_TALL_HIT_BOX = 0x0200,   // hit box grown by 0.75 x its height above and below
    TEXT_HIGHLIGHT = 0x0400,      // under the pointer every non-zero red, green and blue byte becomes 255
    TEXT_ROTATE_Z = 0x0800,       // quads turned about z by the f32 angle the extra pointer points at
    TEXT_LOAD_MATRIX = 0x1000     // the 16 floats the extra pointer points at become the quad matrix
};

// Flags of CZelphFont::Load.
enum FontLoadFlags : uint8_t
{
    FONT_LOAD_SCREEN = 0x1, // screen quads: position, colour, one texture pair
    FONT_LOAD_LIT = 0x2,    // lit 3D vertices with one texture pair
    FONT_LOAD_CULL_NONE = 0x4,
    FONT_LOAD_CULL_CCW = 0x8, // cull mode 1
    FONT_LOAD_CULL_CW = 0x10  // cull mode 2
};

constexpr uint32_t FONT_GLYPH_COUNT = 256;
constexpr uint32_t FONT_DEFAULT_MAX_QUADS = 1024;
constexpr uint32_t FONT_VERTICES_PER_QUAD = 6;
// Six 16-bit indices per character: at most this many quads fit one fill.
constexpr uint32_t FONT_MAX_QUADS_LIMIT = 65536 / FONT_VERTICES_PER_QUAD;
// The object format and render flags of the quad object.
constexpr uint32_t FONT_FORMAT_SCREEN = 0x28010;
constexpr uint32_t FONT_FORMAT_LIT = 0x28002;
constexpr uint32_t FONT_RENDER_FLAGS = 0x20C29;
// Longest text PadLines rebuilds.
constexpr uint32_t FONT_PAD_LINES_MAX = 4096;

// The texture coordinates (0 to 1) of one character's cell: left, top, right, bottom. All four exactly 0:
// the font has no glyph for that code.
struct GlyphRect
{
    float m_fUMin;
    float m_fVMin;
    float m_fUMax;
    float m_fVMax;
};

static_assert(sizeof(GlyphRect) == 4 * sizeof(float), "GlyphRect is four packed floats");

// The 12-byte metrics record: the character size the atlas was made for (its cell height), then the atlas
// size in pixels (the height is kept, not used by layout).
struct FontMetrics
{
    uint8_t m_nReferenceSize;
    uint8_t m_abZero[3];
    float m_fAtlasWidth;
    float m_fAtlasHeight;
};

static_assert(sizeof(FontMetrics) == 12, "FontMetrics is the 12-byte record");

inline bool IsEmptyGlyph(const GlyphRect& glyph)
{
    return glyph.m_fUMin == 0.0f && glyph.m_fVMin == 0.0f && glyph.m_fUMax == 0.0f && glyph.m_fVMax == 0.0f;
}

// The width on screen of a glyph drawn at x scale 1: its cell width in texels over the reference size.
// A zero reference size or an empty glyph takes no room.
float GlyphAdvance(const GlyphRect& glyph, const FontMetrics& metrics);

class CZelphFont : public CBaseObject
{
public:
    // Empty: no glyph table, metrics or quad object; cull mode 1, max quads 1024.
    explicit CZelphFont(CWorldPrivate* privateBlock);
    // Frees the glyph table and the metrics; the quad object goes back to the engine in Release only.
    ~CZelphFont() override;

    // The quad object with the source's format and render flags, the source's cull mode, copies of its
    // rectangles and metrics, and its atlas texture on every subset (shared through the use count).
    virtual ResultCode CopyFrom(CZelphFont* source, uint32_t maxQuads);
    // Creates the quad object (FontLoadFlags) for maxQuads characters and the zero-filled glyph table and
    // metrics; RESULT_BAD_FORMAT, also in the world's last error, when no object can be made.
    virtual ResultCode Load(uint8_t flags, uint32_t maxQuads);
    virtual ResultCode Release();
    // Measures, aligns, hit-tests and draws the text now. out = the pen after the last character and, in
    // z, 1 when the pointer (two floats, may be null) lies in the text box. The extra pointer and stride
    // serve TEXT_CHAR_GROWTH, TEXT_ROTATE_Z and TEXT_LOAD_MATRIX.
    virtual ResultCode DrawText(C3DVector3* out, const WCHAR* text, const C3DVector3* position,
                                uint16_t flags, uint32_t argb, float scaleX, float lineHeight,
                                const float* pointer, const void* extra, uint32_t extraStride);
    // Writes the quads of up to max-quads characters from cursor starting at pen and moves the draw cursor
    // on (null at the end of the text). out = the pen after them, one line lower when the text ended.
    virtual ResultCode BuildTextQuads(C3DVector3* out, const WCHAR* cursor, float lineStartX,
                                      const C3DVector3* pen, uint16_t flags, uint32_t vertexArgb,
                                      float scaleX, float lineHeight, const void* extra,
                                      uint32_t extraStride);
    // Draws what BuildTextQuads wrote, with its shadow first under TEXT_SHADOW.
    virtual ResultCode RenderQuads(uint16_t flags, const void* extra);

    // Bitmap-grid atlas: the image from memory, an archive entry or a file, and the cells of section
    // "FONT" of the settings reader.
    virtual ResultCode MakeTextureFromAddress(CParam* settings, const WCHAR* name, const void* address,
                                              uint32_t size);
    virtual ResultCode LoadTextureFromPacker(CParam* settings, PackerRecord* record);
    virtual ResultCode LoadTextureFromFile(CParam* settings, const WCHAR* path);

    // TrueType faces rendered into one 1,024-texel-wide atlas.
    virtual ResultCode MakeFontTTFFromAddress(const WCHAR* name, const void* address, uint32_t size,
                                              uint8_t charSize, uint8_t spaceSize);
    virtual ResultCode LoadFontTTFFromPacker(PackerRecord* record, uint8_t charSize, uint8_t spaceSize);
    virtual ResultCode LoadFontTTFFromFile(const WCHAR* path, uint8_t charSize, uint8_t spaceSize);
    // Renders the face at path and writes its ".glyph" table and PNG atlas beside it.
    virtual ResultCode SaveFontGlyph(const WCHAR* path, uint8_t charSize, uint8_t spaceSize);

    // Glyph atlases: a PNG texture and a ".glyph" table, from memory, an archive entry or files.
    virtual ResultCode MakeFontGlyphFromAddress(const void* textureAddress, uint32_t textureSize,
                                                const void* tableAddress, uint32_t tableSize);
    virtual ResultCode MakeGlyphTextureFromAddress(const void* address, uint32_t size);
    virtual ResultCode MakeGlyphTableFromAddress(const void* address, uint32_t size);
    virtual ResultCode LoadFontGlyphFromPacker(PackerRecord* textureRecord, PackerRecord* tableRecord);
    virtual ResultCode LoadGlyphTextureFromPacker(PackerRecord* record);
    virtual ResultCode LoadGlyphTableFromPacker(PackerRecord* record);
    virtual ResultCode LoadFontGlyphFromFile(const WCHAR* texturePath, const WCHAR* tablePath);
    virtual ResultCode LoadGlyphTextureFromFile(const WCHAR* path);
    virtual ResultCode LoadGlyphTableFromFile(const WCHAR* path);

    // out = (widest line, line count x |lineHeight|, 0); the width carries the sign of scaleX.
    virtual ResultCode MeasureText(C3DVector3* out, const WCHAR* text, float scaleX, float lineHeight);
    // out = the top-left corner at which a text of that size starts for the alignment bits; out.z =
    // position.z.
    virtual ResultCode AlignText(C3DVector3* out, const C3DVector3* position, uint16_t flags,
                                 const C3DVector3* size);
    // Centres the lines between separators with fill characters, in place within capacity characters
    // (terminator included). The number of lines, or -1 (text unchanged) for a text longer than 4,096
    // characters or a result that does not fit.
    virtual int32_t PadLines(WCHAR* text, uint32_t capacity, float scaleX, float lineHeight, uint16_t fill,
                             uint16_t separator);
    // Copies text to out (outSize characters, terminator included) with '\n' put in so that no line measures
    // more than maxWidth; a line breaks at its last breakChar allowed by the two sets (0-terminated or
    // null). The number of characters written.
    virtual int32_t WrapText(float scaleX, float scaleY, const WCHAR* text, WCHAR* out, uint32_t outSize,
                             uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet,
                             const WCHAR* noStartSet, uint8_t keepTrailingBreak);
    // The texture on stage 0 of that subset of the quad object.
    virtual C3DTexture* GetTexture(uint32_t subset);
    // 256 rectangles for codes 32 to 287 (those from 256 on dropped), then the 12 metrics bytes.
    virtual ResultCode ReadGlyphTable(CStream* stream);

    // True when the pointer lies strictly inside the box of that size at box (x, y); a hit sets box->z to 1.
    bool HitTestText(const WCHAR* text, const C3DVector3* size, uint16_t flags, C3DVector3* box,
                     const float* pointer, uint16_t virtualHeight);
    // Codes of 256 and above are ignored.
    void SetGlyphRect(uint16_t code, const GlyphRect& rect);
    // Reads the cell of every keyed character from section "FONT" and stores its rectangle.
    ResultCode ReadCharCells(CParam* settings, float cellWidth, float cellHeight);
    // The pixel size at which the face's full height is charSize pixels; the face keeps that size.
    static uint32_t FitPixelSize(FT_FaceRec_* face, uint8_t charSize);

    CWorldPrivate* m_pPrivate;
    GlyphRect* m_pGlyphs;
    FontMetrics* m_pMetrics;
    const WCHAR* m_pDrawCursor;
    uint32_t m_nCullMode;
    uint32_t m_nMaxQuads;
    C3DObject* m_pQuadObject;

protected:
    // A code's width at x scale 1 (0 without a glyph); the paged kind measures by page.
    typedef float (*GlyphWidthFunction)(const CZelphFont* font, uint16_t code);
    static float TableGlyphWidth(const CZelphFont* font, uint16_t code);

    // The world's 3D engine (null without one).
    C3DEngine* GetEngine() const;
    // The quad object for maxQuads characters of that format, its cull mode from the load flags; the
    // subsets are made by the caller.
    ResultCode CreateQuadObject(uint8_t flags, uint32_t maxQuads);
    // One subset of 6 x max-quads vertices with indices 0, 1, 2, ... (subsets of the paged kind: one range
    // per page).
    ResultCode CreateQuadSubsets(uint32_t subsetCount);
    // Blending on when the alpha byte of the vertex colour is not 0.
    void SetBlendFromColor(uint32_t vertexArgb);
    // The six vertices of one character from firstVertex: top-left corner (x, y), width w, height h, the
    // growth pair (or null) and the rotated-screen mapping of the flags.
    void WriteGlyphQuad(uint32_t firstVertex, float x, float y, float w, float h, const GlyphRect& glyph,
                        uint32_t argb, uint16_t flags, const float* growth);
    // The growth pair of a code under TEXT_CHAR_GROWTH, or null.
    static const float* GrowthPair(uint16_t flags, const void* extra, uint32_t extraStride, uint16_t code);
    // The steps of BuildTextQuads, which the paged kind takes by page: the quad object locked, a
    // character's width at x scale 1 (0: no glyph, no quad), quad number `quad` of the fill written and
    // the batches set for `quads` quads with the object unlocked.
    virtual void BeginTextQuads();
    virtual float TextGlyphWidth(WCHAR c) const;
    virtual void WriteTextQuad(uint32_t quad, WCHAR c, float x, float y, float w, float h, uint32_t argb,
                               uint16_t flags, const float* growth);
    virtual void EndTextQuads(uint32_t quads);
    // MeasureText and WrapText over a width function.
    void MeasureWith(GlyphWidthFunction width, C3DVector3* out, const WCHAR* text, float scaleX,
                     float lineHeight) const;
    int32_t WrapWith(GlyphWidthFunction width, float scaleX, const WCHAR* text, WCHAR* out, uint32_t outSize,
                     uint16_t maxWidth, uint16_t breakChar, const WCHAR* noEndSet, const WCHAR* noStartSet,
                     uint8_t keepTrailingBreak) const;
};
