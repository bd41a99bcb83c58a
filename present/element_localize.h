#pragma once
// Texture names of a model replaced by their variants in a language ("box.png" -> "box.fr.png") when
// the archive holds them.
#include "core/packer.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

struct C3DObjectRawData;

// For each subset with a texture name that has a '.': the localised name is built into scratch
// (MAX_PATH characters) and looked up with the finder, which fills the archive record; when found it
// replaces the subset's name. A subset naming the same texture as the one just before reuses that
// answer without a lookup. Nothing changes for a language without a code or a name that would not fit.
void LocalizeTextureNames(C3DObjectRawData* record, uint32_t language, PackerFinder finder,
                          PackerRecord* archive, WCHAR* scratch);
