#pragma once
// The page textures of the charset main font that a language needs.
#include "core/result.h"

#include <cstdint>

class CZelphFont;
struct CWorldPrivate;

// Every page whose script mask holds all of the script bits is loaded (from the source in the low four
// bits of the storage flags, under the texture's own name) unless it is loaded already; every other page's
// texture is released. Pages without a texture are skipped; a font that is not a charset font has
// nothing to do. RESULT_FAIL at the first page that does not load.
ResultCode LoadCharsetPages(uint32_t storageFlags, CZelphFont* font, uint32_t scriptBits,
                            CWorldPrivate* world);
