// Placeholders of the TrueType and glyph-atlas loaders until their own files land.
#include "present/zelph_font.h"

// Answers RESULT_FAIL without reading its arguments or touching the font, so callers take their
// ordinary failure path. The definitions below do the same.
ResultCode CZelphFont::MakeFontTTFFromAddress(const WCHAR*, const void*, uint32_t, uint8_t, uint8_t)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::LoadFontTTFFromPacker(PackerRecord*, uint8_t, uint8_t)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::LoadFontTTFFromFile(const WCHAR*, uint8_t, uint8_t)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::SaveFontGlyph(const WCHAR*, uint8_t, uint8_t)
{
    return RESULT_FAIL;
}
// From here to the end the members also have working bodies in zelph_font_glyph_loaders.cpp. C++
// allows one definition of each in a program, so only one of the two files can be linked.
ResultCode CZelphFont::MakeFontGlyphFromAddress(const void*, uint32_t, const void*, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::MakeGlyphTextureFromAddress(const void*, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::MakeGlyphTableFromAddress(const void*, uint32_t)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::LoadFontGlyphFromPacker(PackerRecord*, PackerRecord*)
{
    return RESULT_FAIL;
}
// A null record fails here, whereas the working loader answers RESULT_OK for it.
ResultCode CZelphFont::LoadGlyphTextureFromPacker(PackerRecord*)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::LoadGlyphTableFromPacker(PackerRecord*)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::LoadFontGlyphFromFile(const WCHAR*, const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::LoadGlyphTextureFromFile(const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::LoadGlyphTableFromFile(const WCHAR*)
{
    return RESULT_FAIL;
}
ResultCode CZelphFont::ReadGlyphTable(CStream*)
{
    return RESULT_FAIL;
}
