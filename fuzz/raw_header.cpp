// Reads fuzzed bytes as a whole .raw record file through the world's header check (version 263 and the
// tag "Fuzz", as the game opens its records) and checks that the file is taken exactly when its header
// is whole and matches, and that a taken file's stream stands on the record's first byte.
#include "core/world_private.h"
#include "fuzz/fuzz_check.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/world_helpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr char kTag[] = "Fuzz";
constexpr uint32_t kHeadSize = 6;

const uint8_t* g_pInput = nullptr;
size_t g_nInputSize = 0;

// Every name finds the input as its static block.
ResultCode FindInput(const WCHAR*, StaticDataRecord* record)
{
    record->m_pAddress = g_pInput;
    record->m_nSize = static_cast<uint32_t>(g_nInputSize);
    return RESULT_OK;
}

CHiddenObjectsWorld& FuzzWorld()
{
    static CHiddenObjectsWorld* world = []
    {
        auto* made = new CHiddenObjectsWorld();
        made->m_nStorageFlags = static_cast<uint32_t>(STORAGE_STATIC) << 12;
        made->m_pPrivate->m_pfnStaticFinder = FindInput;
        return made;
    }();
    return *world;
}

uint32_t Load32(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The header check written out once more: whole, of the version, and its tag up to a zero byte is kTag.
bool Acceptable(const uint8_t* data, size_t size, size_t* recordStart)
{
    if (size < kHeadSize || (data[0] | data[1] << 8) != RAW_FILE_VERSION)
        return false;
    const uint32_t length = Load32(data + 2);
    if (length > RAW_TAG_MAX || size - kHeadSize < length)
        return false;
    const uint8_t* tag = data + kHeadSize;
    const size_t used = static_cast<size_t>(std::find(tag, tag + length, 0) - tag);
    *recordStart = kHeadSize + length;
    return used == std::strlen(kTag) && std::memcmp(tag, kTag, used) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    // The block in a buffer of its own, so that a read past it shows.
    const std::vector<uint8_t> input(data, data + size);
    g_pInput = input.data();
    g_nInputSize = input.size();

    CHiddenObjectsWorld& world = FuzzWorld();
    size_t recordStart = 0;
    const bool acceptable = Acceptable(input.data(), input.size(), &recordStart);
    CStreamHolder stream(world.LoadRawFile(u"fuzz.raw", RAW_FILE_VERSION, kTag, 0));
    Check((stream.Get() != nullptr) == acceptable);
    if (stream.Get() != nullptr)
    {
        // The rest of the file is the record, read from its first byte.
        std::vector<uint8_t> rest(size - recordStart + 1);
        uint32_t read = 0;
        while (read < rest.size() && stream.Get()->Read(&rest[read], 1, 1))
            ++read;
        Check(read == size - recordStart && std::memcmp(rest.data(), input.data() + recordStart, read) == 0);
    }
    g_pInput = nullptr;
    g_nInputSize = 0;
    return 0;
}
