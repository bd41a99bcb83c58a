#pragma once
// Reading a shader's text from an open file, shared by the renderers' shader loaders.
#include "core/packer.h"

#include <cstdio>
#include <vector>

// The entry's bytes at the file's current position, with a terminating zero after them. False for no
// record, an empty entry, an entry size beyond the file's remaining bytes, or a short read.
bool ReadPackerEntryText(PackerRecord* record, std::vector<char>* text);

// The bytes from the file's current position to its end, with a terminating zero after them. False for
// nothing left, more than 2 GiB, or a short read.
bool ReadRemainingText(FILE* file, std::vector<char>* text);
