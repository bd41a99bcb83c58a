#pragma once
// The font auto-loaders: a font's files named by a settings key (or its default), loaded from the source
// the caller names (a StorageMode: 1 static memory, 2 the main archive, 4 a disk file under the data
// folder). A failure logs one line naming the loader and the failed step, leaves "Missing file: %s" as
// the world's error text for a file the source does not hold and "Cannot read file: %s" for one it
// holds, and answers RESULT_FAIL; any other source does nothing and answers 0.
#include "core/result.h"
#include "core/world_private.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CManagedWorld;
class CParam;
class CZelphFont;
class CZelphFontCharset;

ResultCode AutoLoadFontTTFFromParam(uint32_t source, CZelphFont* font, uint8_t charSize, uint8_t spaceSize,
                                    const CParam* reader, const WCHAR* section, const WCHAR* key,
                                    const WCHAR* defaultValue, CWorldPrivate* privateBlock);
ResultCode AutoLoadFontGlyphFromParam(uint32_t source, CZelphFont* font, const CParam* reader,
                                      const WCHAR* textureSection, const WCHAR* textureKey,
                                      const WCHAR* textureDefault, const WCHAR* tableSection,
                                      const WCHAR* tableKey, const WCHAR* tableDefault,
                                      CWorldPrivate* privateBlock);
ResultCode AutoLoadFontCharsetFromParam(uint32_t source, CZelphFontCharset* font, const CParam* reader,
                                        const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue,
                                        CWorldPrivate* privateBlock);

// The key's value, or the default when the reader has none (or there is no reader), into out (MAX_PATH
// characters); false when the name is empty.
bool ReadFontName(const CParam* reader, const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue,
                  WCHAR* out);

// The page name: the format with its one "%d" replaced by the number. False for a format with any other
// '%' (a setting is never used as a format) or a name that does not fit size characters.
bool FormatPageName(const WCHAR* format, uint32_t page, WCHAR* out, uint32_t size);

// Registers the world's main font maker: LoadFont makes the font of m_nFontType and loads it.
void RegisterFontManager(CManagedWorld* world);
