#pragma once
// Reading a shader's text from the open archive entry, shared by the renderers' shader loaders.
#include "core/packer.h"

#include <vector>

// The entry's bytes at the file's current position, with a terminating zero after them. False for no
// record, an empty entry, an entry size beyond the file's remaining bytes, or a short read.
bool ReadPackerEntryText(PackerRecord* record, std::vector<char>* text);
