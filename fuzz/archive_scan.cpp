// Scans fuzzed bytes as an archive for a few names and reads every entry found
// through an archive stream, checking the bytes against the input.
#include "core/little_endian.h"
#include "core/packer.h"
#include "core/scramble.h"
#include "core/stream_packer.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The first entry's name as the scan would see it (up to its first zero byte), so that
// inputs match whatever the key; and its first half, which must match as a prefix.
void AddFirstEntryNames(const uint8_t* data, size_t size, std::vector<std::u16string>& names)
{
    if (size < 8)
        return;
    size_t length = LoadLittleEndian32(data + 4);
    if (length > 64)
        length = 64;
    if (length > size - 8)
        length = size - 8;
    uint8_t name[64];
    std::memcpy(name, data + 8, length);
    XorBufferWithKey(name, length, PROGRAM_KEY);
    std::u16string wide;
    for (size_t i = 0; i < length && name[i] != 0; ++i)
        wide += static_cast<char16_t>(name[i]);
    names.push_back(wide);
    names.push_back(wide.substr(0, (wide.size() + 1) / 2));
}

void ReadEntry(PackerRecord* record, const uint8_t* data, size_t size, uint8_t chunkSeed)
{
    const uint32_t offset = record->m_nEntryOffset;
    const uint32_t entrySize = record->m_nEntrySize;
    Check(offset <= size);
    CStreamPacker stream(STREAM_READ, record);
    Check(stream.Open() == RESULT_OK);
    uint64_t consumed = 0;
    uint32_t chunk = 1 + chunkSeed % 37;
    uint8_t buffer[64];
    for (;;)
    {
        std::memset(buffer, 0xA5, sizeof buffer);
        const bool ok = stream.Read(buffer, 1, chunk);
        if (!ok)
        {
            // Fails only past the entry's end or the file's end.
            Check(consumed + chunk > entrySize || offset + consumed + chunk > size);
            break;
        }
        Check(consumed + chunk <= entrySize && offset + consumed + chunk <= size);
        Check(std::memcmp(buffer, data + offset + consumed, chunk) == 0);
        consumed += chunk;
        chunk = 1 + (chunk * 7 + 3) % 61;
    }
    stream.Close();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0; // fmemopen needs a non-empty buffer
    std::vector<uint8_t> bytes(data, data + size);
    PackerRecord record{};
    record.m_pFile = fmemopen(bytes.data(), bytes.size(), "rb");
    if (record.m_pFile == nullptr)
        return 0;

    std::vector<std::u16string> names = {u"a", u"textures/blank.png", u"Sounds/Click.wav"};
    AddFirstEntryNames(data, size, names);
    for (const std::u16string& name : names)
    {
        if (FindPackerEntry(name.c_str(), &record) == RESULT_OK)
            ReadEntry(&record, data, size, static_cast<uint8_t>(name.size()));
    }
    std::fclose(record.m_pFile);
    return 0;
}
