// The input as a settings block: unscrambling, the line grammar and every
// getter, on fixed names and on names taken from the input.
#include "core/param_memory.h"
#include "core/program_key.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Up to 15 bytes of the input from the offset, widened, as a name.
void NameFrom(const uint8_t* data, size_t size, size_t offset, WCHAR* name)
{
    size_t n = 0;
    for (; n < 15 && offset + n < size; ++n)
    {
        const uint8_t c = data[offset + n];
        if (c == '\n' || c == '\r' || c == 0 || c == '=' || c == ']')
            break;
        name[n] = c;
    }
    name[n] = 0;
}

void Query(const CParam& param, const WCHAR* section, const WCHAR* key)
{
    WCHAR small[8];
    WCHAR path[MAX_PATH];
    volatile int64_t sink = 0;
    sink += param.GetBool(section, key, 1);
    sink += param.GetUInt8(section, key, 2);
    sink += param.GetUInt16(section, key, 3);
    sink += param.GetInt(section, key, 4);
    sink += static_cast<int64_t>(param.GetFloat(section, key, 5.0f) != 0.0f);
    sink += static_cast<int64_t>(param.GetDouble(section, key, 6.0) != 0.0);
    sink += param.GetString(section, key, u"default", small, 8);
    sink += param.GetPath(section, key, u"default.png", path, MAX_PATH, u"data/");
    sink += param.GetPath(section, key, nullptr, small, 8, u"prefix/");
    (void)sink;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    const CParamMemory param(data, static_cast<uint32_t>(size), PROGRAM_KEY);
    Query(param, u"WORLD", u"SLEEP_TIMER");
    Query(param, u"A", u"K");

    // Names from the input: after the first '[' and after the first line end.
    WCHAR section[16];
    WCHAR key[16];
    size_t open = 0, lineEnd = 0;
    while (open < size && data[open] != '[')
        ++open;
    while (lineEnd < size && data[lineEnd] != '\n')
        ++lineEnd;
    NameFrom(data, size, open + 1, section);
    NameFrom(data, size, lineEnd + 1, key);
    Query(param, section, key);
    return 0;
}
