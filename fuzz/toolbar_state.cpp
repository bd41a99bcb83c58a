// Loads the toolbar's list from fuzzed profile bytes, then runs frames of its update and removes its
// entries: a stored list never breaks the toolbar, and the count always matches the entries.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "game/widgets/toolbar.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, size != 0 ? data : nullptr, static_cast<uint32_t>(size));
    if (stream.Open() != RESULT_OK)
        return 0;
    CToolbar toolbar(nullptr, nullptr);
    toolbar.LoadState(&stream, 0);
    Check(toolbar.m_nItemCount == toolbar.m_aItems.size());
    for (int frame = 0; frame < 4; ++frame)
        toolbar.Update();
    Check(toolbar.m_nItemCount == toolbar.m_aItems.size());
    // The last object of the first kind found without animation takes its entry away at once.
    while (!toolbar.m_aItems.empty())
    {
        const size_t before = toolbar.m_aItems.size();
        toolbar.m_aItems.front().m_nCount = 1;
        const bool empty = toolbar.RemoveItem(toolbar.m_aItems.front().m_nStringId, 0, 0, false);
        Check(toolbar.m_aItems.size() + 1 == before && empty == toolbar.m_aItems.empty());
    }
    stream.Close();
    return 0;
}
