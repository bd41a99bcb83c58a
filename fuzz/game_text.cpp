// Reads fuzzed bytes as the game's text files: whole as one text into a small buffer, and as the legal
// text's strings made into lines. The text stays terminated inside its buffer and every line inside its
// own.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "game/texts/game_texts.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr uint32_t kSmallBuffer = 64;
constexpr WCHAR kGuard = 0xBEEF;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
        std::vector<WCHAR> out(kSmallBuffer + 1, kGuard);
        const WholeTextResult result = ReadWholeText(&stream, u'|', out.data(), kSmallBuffer);
        Check(out[kSmallBuffer] == kGuard);
        bool terminated = false;
        for (uint32_t i = 0; i < kSmallBuffer && !terminated; ++i)
            terminated = out[i] == 0;
        Check(terminated);
        Check(result == WHOLE_TEXT_READ || out[0] == 0);
    }
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    std::vector<std::u16string> strings;
    if (Failed(ReadTextStrings(&stream, &strings)))
    {
        Check(strings.empty());
        return 0;
    }
    auto line = std::make_unique<TextLine>();
    for (const std::u16string& text : strings)
    {
        PrepareTextLine(text, u'@', u'|', line.get());
        const std::u16string kept(line->m_szLink);
        Check(kept.size() < GAME_TEXT_SIZE);
        Check(kept.size() == std::min<size_t>(text.size() - line->m_bMarked, GAME_TEXT_SIZE - 1));
    }
    return 0;
}
