#pragma once
// The sound table file: u8 character width (2), u32 character count, u8 offset
// width (2), u32 name count, the UCS-2 characters of every name with its
// terminating 0, then one u16 offset per name (its first character's index).
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <vector>

class CStream;

constexpr uint32_t SOUND_TABLE_MAX_NAMES = 65535;

// Reads a whole table. RESULT_FAIL, with the outputs untouched, for a short read,
// another width, more names than the table may count, an offset past the
// characters or a last name without its 0. A table without characters or
// without names is empty.
ResultCode ReadSoundTableFile(CStream* stream, std::vector<WCHAR>& characters,
                              std::vector<uint16_t>& offsets);
