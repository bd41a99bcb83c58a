#pragma once
// The JPEG decoder's two data sources: a C stream from its current position up to a byte limit (the
// decoder sees the end-of-image marker at the limit, so an archive entry reads like a file of its own),
// and a memory block. The source record is taken from the decompressor's permanent pool the first
// time and reused when a source is installed again.
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

void jpeg_file_range_src(j_decompress_ptr info, FILE* file, uint32_t limit);
void jpeg_memory_src(j_decompress_ptr info, const void* address, uint32_t size);
