// Bitmap-grid fonts: one image cut into equal cells, the cell of every character named in section "FONT".
#include "core/log.h"
#include "core/param.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "present/zelph_font.h"

#include <cmath>

namespace
{

const WCHAR SECTION_FONT[] = u"FONT";
constexpr uint32_t GRID_TEXTURE_FLAGS = 0x1;
constexpr uint32_t GRID_TEXTURE_FORMAT = 0x52;
constexpr int32_t GRID_DEFAULT_DIVISOR = 16;
constexpr uint32_t KEY_SIZE = 16;

struct NamedKey
{
    uint16_t m_nCode;
    const WCHAR* m_szKey;
};

// Searched before the letter, digit and self-key rules, so an entry here decides the key of its
// code.
const NamedKey NAMED_KEYS[] = {
    {0x20, u"SPACE"},         {0x2C, u"VIRGULE"},  {0x2E, u"POINT"},  {0x3A, u"2POINTS"},
    {0x3B, u"POINT_VIRG"},    {0x3D, u"EGAL"},     {0x40, u"AROBAZ"}, {0x5B, u"CROCHET_OPEN"},
    {0x5D, u"CROCHET_CLOSE"}, {0x89, u"POURCENT"}, {0x7B, u"}"}};

// Characters that are their own key.
const WCHAR SELF_KEYS[] = u"!\"#$&'()*+-/<>?\\_}";

// Cuts a key at KEY_SIZE - 1 characters so that the terminator fits.
void CopyKey(WCHAR* out, const WCHAR* key)
{
    uint32_t i = 0;
    for (; key[i] != 0 && i + 1 < KEY_SIZE; ++i)
        out[i] = key[i];
    out[i] = 0;
}

// The settings key of a character; false for a character without one.
bool CharacterKey(uint16_t code, WCHAR* out)
{
    for (const NamedKey& named : NAMED_KEYS)
        if (named.m_nCode == code)
        {
            CopyKey(out, named.m_szKey);
            return true;
        }
    if ((code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z'))
    {
        // The range test above leaves only letters, so comparing with 'Z' is enough to tell the
        // cases apart. Both prefixes are four characters long, which puts the letter at index 4:
        // 'A' becomes "MAJ_A" and 'a' becomes "MIN_a".
        CopyKey(out, code <= u'Z' ? u"MAJ_" : u"MIN_");
        out[4] = static_cast<WCHAR>(code);
        out[5] = 0;
        return true;
    }
    bool self = code >= u'0' && code <= u'9';
    for (const WCHAR* c = SELF_KEYS; !self && *c != 0; ++c)
        self = *c == code;
    if (!self)
        return false;
    out[0] = static_cast<WCHAR>(code);
    out[1] = 0;
    return true;
}

// The leading decimal number of the text, kept in 16 bits (0 when there is none).
uint16_t LeadingNumber(const WCHAR* text, const WCHAR* end)
{
    uint32_t value = 0;
    // Masking at each digit keeps the product small enough for 32 bits and wraps the result:
    // "65537" gives 1. The scan stops at the first character that is not a digit, so "12x" gives
    // 12.
    for (; text < end && *text >= u'0' && *text <= u'9'; ++text)
        value = (value * 10 + static_cast<uint32_t>(*text - u'0')) & 0xFFFFu;
    return static_cast<uint16_t>(value);
}

// A grid divisor from 1 to 256, or 0 for one the cell size cannot be made from.
uint32_t ReadDivisor(CParam* settings, const WCHAR* key)
{
    // The setting is cut to 16 bits before the range test. Zero would divide by zero in LoadGrid,
    // and anything above 256 would make its whole-number quotient 0; both come back as 0, which
    // LoadGrid refuses.
    const uint32_t value = static_cast<uint16_t>(settings->GetInt(SECTION_FONT, key, GRID_DEFAULT_DIVISOR));
    return value >= 1 && value <= 256 ? value : 0;
}

} // namespace

// Each value reads "column.row", counted from 1. With cells of 1/16, "3.2" covers x from 0.125 to
// 0.1875 and y from 0.0625 to 0.125 of the image.
ResultCode CZelphFont::ReadCharCells(CParam* settings, float cellWidth, float cellHeight)
{
    if (settings == nullptr)
        return RESULT_FAIL;
    WCHAR key[KEY_SIZE];
    WCHAR value[MAX_PATH];
    for (uint16_t code = 0; code < FONT_GLYPH_COUNT; ++code)
    {
        if (!CharacterKey(code, key))
            continue;
        // A character whose key is absent gets the default "1.1" and so shows the first cell.
        settings->GetString(SECTION_FONT, key, u"1.1", value, MAX_PATH);
        const WCHAR* dot = value;
        while (*dot != 0 && *dot != u'.')
            ++dot;
        // Without a '.' there is no row to read, and the glyph keeps whatever rectangle it had.
        if (*dot == 0)
            continue;
        const WCHAR* end = dot + 1;
        while (*end != 0)
            ++end;
        const float column = LeadingNumber(value, dot);
        const float row = LeadingNumber(dot + 1, end);
        SetGlyphRect(code, GlyphRect{(column - 1.0f) * cellWidth, (row - 1.0f) * cellHeight,
                                     column * cellWidth, row * cellHeight});
    }
    return RESULT_OK;
}

// The steps every grid loader shares once its texture call is known.
template <typename MakeTexture>
static ResultCode LoadGrid(CZelphFont* font, CParam* settings, const WCHAR* logFormat, const WCHAR* name,
                           MakeTexture makeTexture)
{
    // Checked before makeTexture runs, since the callers' lambdas use m_pQuadObject without a test
    // of their own.
    if (settings == nullptr || font->m_pQuadObject == nullptr)
        return RESULT_FAIL;
    const uint32_t columns = ReadDivisor(settings, u"NB_COL");
    const uint32_t rows = ReadDivisor(settings, u"NB_ROW");
    if (columns == 0 || rows == 0)
        return RESULT_FAIL;
    // The texture has to be loaded before the measuring below, which reads its width and height.
    // When loading fails, the metrics and glyph rectangles are left as they were.
    if (Failed(makeTexture()))
    {
        Log(font->m_pPrivate != nullptr ? font->m_pPrivate->m_szLogPath : nullptr, 0, logFormat,
            name != nullptr ? name : u"");
        return RESULT_FAIL;
    }
    // 256 is divided in whole numbers first: a setting of 16 gives 16, hence a cell of 1/16 =
    // 0.0625 of the image.
    const float cellWidth = 1.0f / static_cast<float>(256 / columns);
    const float cellHeight = 1.0f / static_cast<float>(256 / rows);
    // Layout measures by the atlas width over the reference size: the texture's width and the cell
    // height in texels.
    const C3DTexture* texture = font->GetTexture(0);
    if (font->m_pMetrics != nullptr && texture != nullptr)
    {
        // A texture 256 texels high with a cell height of 1/16 gives 16. The reference size is
        // stored in one byte, so it is held within 1 to 255.
        const float cellTexels = std::round(texture->GetHeight() * cellHeight);
        font->m_pMetrics->m_nReferenceSize = static_cast<uint8_t>(cellTexels < 1.0f     ? 1.0f
                                                                  : cellTexels > 255.0f ? 255.0f
                                                                                        : cellTexels);
        // Scaling by the stored size keeps width over reference size true when the cell was
        // clamped. For a width of 2048 and cells of 512 texels, the size becomes 255 and the width
        // 2048 x 255 / 512 = 1020, and 1020 / 255 is still 4. Without clamping the width is
        // unchanged.
        font->m_pMetrics->m_fAtlasWidth =
            texture->GetWidth() * font->m_pMetrics->m_nReferenceSize / std::fmax(cellTexels, 1.0f);
        font->m_pMetrics->m_fAtlasHeight = texture->GetHeight();
    }
    return Failed(font->ReadCharCells(settings, cellWidth, cellHeight)) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CZelphFont::MakeTextureFromAddress(CParam* settings, const WCHAR* name, const void* address,
                                              uint32_t size)
{
    // The lambda captures by reference, which holds because LoadGrid calls it before returning.
    return LoadGrid(this, settings, u"# CZelphFont::MakeTextureFromAddress failed! (\"%s\")\n", name,
                    [&]()
                    {
                        return m_pQuadObject->MakeTextureFromAddress(GRID_TEXTURE_FLAGS, GRID_TEXTURE_FORMAT,
                                                                     address, size, 0, name);
                    });
}

ResultCode CZelphFont::LoadTextureFromPacker(CParam* settings, PackerRecord* record)
{
    return LoadGrid(
        this, settings, u"# CZelphFont::LoadTextureFromPacker failed! (\"%s\")\n",
        record != nullptr ? record->m_szEntryName : nullptr,
        [&]()
        { return m_pQuadObject->LoadTextureFromPacker(GRID_TEXTURE_FLAGS, GRID_TEXTURE_FORMAT, record, 0); });
}

ResultCode CZelphFont::LoadTextureFromFile(CParam* settings, const WCHAR* path)
{
    return LoadGrid(
        this, settings, u"# CZelphFont::LoadTextureFromFile failed! (\"%s\")\n", path,
        [&]()
        { return m_pQuadObject->LoadTextureFromFile(GRID_TEXTURE_FLAGS, GRID_TEXTURE_FORMAT, path, 0); });
}
