// Opens fuzzed bytes as a WAV file and reads its data in parts, twice; every
// count stays within the request and the two passes hand out the data size.
#include "sound/wave_file.h"
#include "fuzz/fuzz_check.h"

#include "platform/win32/utf16.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const std::u16string& InputPath()
{
    static const std::u16string path = []
    {
        char pattern[] = "/tmp/fuzz-wave-XXXXXX";
        const int fd = mkstemp(pattern);
        Check(fd >= 0);
        close(fd);
        return Utf8ToUtf16(pattern);
    }();
    return path;
}

uint64_t ReadPass(CWaveFile& wave, uint32_t readSize)
{
    std::vector<uint8_t> buffer(readSize);
    uint64_t total = 0;
    for (;;)
    {
        uint32_t count = 0;
        if (Failed(wave.Read(buffer.data(), readSize, &count)))
            return total;
        Check(count <= readSize);
        if (count == 0)
            return total;
        total += count;
    }
}
} // namespace

// Input: one byte choosing the read size, then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint32_t readSize = 1 + data[0] * 97u;
    FILE* file = std::fopen(Utf16ToUtf8(InputPath().c_str()).c_str(), "wb");
    Check(file != nullptr);
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    CWaveFile wave(nullptr);
    if (!Failed(wave.Open(InputPath().c_str())))
    {
        Check(wave.GetFormat() != nullptr && wave.GetSize() != 0 && wave.GetSize() <= size);
        const uint64_t first = ReadPass(wave, readSize);
        if (!Failed(wave.ResetFile()))
            Check(ReadPass(wave, readSize) == first);
        Check(first == wave.GetSize());
    }
    wave.Close();
    return 0;
}
