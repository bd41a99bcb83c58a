// Reads fuzzed bytes as the one-sound record of the hint (first byte even) or of the stars (odd): an
// accepted record keeps the low half of its first word as the sound index, a short one is refused and
// keeps none; the sound is then asked for as the game does.
#include "core/little_endian.h"
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "game/widgets/hint.h"
#include "game/widgets/stars.h"
#include "game/widgets/widget_world.h"

#include <cstdint>

namespace
{
template <typename Widget> uint16_t ReadRecord(Widget& widget, const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return NO_SOUND_INDEX;
    const ResultCode result = widget.LoadFromRaw(&stream);
    stream.Close();
    Check(Failed(result) == (size < 4));
    if (!Failed(result))
        Check(widget.m_nSoundIndex == (LoadLittleEndian32(data) & 0xFFFF));
    else
        Check(widget.m_nSoundIndex == NO_SOUND_INDEX);
    return widget.m_nSoundIndex;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CWorldPrivate* p = FuzzGameWorld();
    if (data[0] % 2 == 0)
    {
        CHint hint(p);
        ReadRecord(hint, data + 1, size - 1);
        hint.PrepareSound();
    }
    else
    {
        CStars stars(p);
        ReadRecord(stars, data + 1, size - 1);
        stars.PlayStarSound();
    }
    return 0;
}
