// Reads fuzzed bytes from a memory stream with varied item sizes and flags and
// checks every read against a plain model of the block.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
const uint32_t kItemSizes[8] = {1, 2, 3, 4, 8, 0, 2, 4};
} // namespace

// Input: flags byte, operation count, two bytes per operation (item size choice,
// item count), then the memory block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const size_t operations = data[1] % 32;
    if (size < 2 + 2 * operations)
        return 0;
    const uint8_t* ops = data + 2;
    const uint8_t* block = ops + 2 * operations;
    const uint32_t blockSize = static_cast<uint32_t>(size - 2 - 2 * operations);

    CStreamMemory stream(flags, blockSize != 0 ? block : nullptr, blockSize);
    const bool opened = stream.Open() == RESULT_OK;
    Check(opened == ((flags & STREAM_WRITE) == 0 && blockSize != 0));
    if (!opened)
        return 0;

    const bool swap = (flags & STREAM_SWAP) != 0;
    uint32_t position = 0;
    std::vector<uint8_t> buffer;
    for (size_t i = 0; i < operations; ++i)
    {
        const uint32_t itemSize = kItemSizes[ops[2 * i] % 8];
        const uint32_t count = ops[2 * i + 1];
        const uint32_t bytes = itemSize * count;
        buffer.assign(bytes + 1, 0x5A);
        const bool ok = stream.Read(buffer.data(), itemSize, count);
        Check(ok == (bytes <= blockSize - position));
        if (!ok)
        {
            Check(buffer[0] == 0x5A); // nothing transferred
            continue;
        }
        for (uint32_t b = 0; b < bytes; ++b)
        {
            uint32_t source = b;
            if (swap && (itemSize == 2 || itemSize == 4))
                source = (b / itemSize) * itemSize + (itemSize - 1 - b % itemSize);
            Check(buffer[b] == block[position + source]);
        }
        Check(buffer[bytes] == 0x5A);
        position += bytes;
    }
    Check(!stream.Seek(0, STREAM_SEEK_SET) && stream.Tell() == 0);
    stream.Close();
    return 0;
}
