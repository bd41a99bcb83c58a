// Reads fuzzed bytes as the menu dialog's construction record (after its header): an accepted record
// names exactly the 107 item texts; a refused one keeps none.
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "fuzz/fuzz_check.h"
#include "game/menus/menus.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    std::unique_ptr<CWorldPrivate> p(new CWorldPrivate());
    CMenus menus(p.get());
    const ResultCode result = menus.LoadFromRaw(&stream);
    stream.Close();
    if (Failed(result))
    {
        Check(menus.m_pItemTexts == nullptr);
        return 0;
    }
    Check(menus.m_pItemTexts != nullptr && size >= 4 + 2 + 4 + 4 * MENU_TEXT_COUNT);
    return 0;
}
