// Time of one settings lookup in a text the size of the built-in game text.
#include "core/param_text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{
constexpr size_t GAME_TEXT_SIZE = 16373;
constexpr int SECTIONS = 26;
// Sections count from 0, so this is 24, the last but one.
constexpr int WANTED_SECTION = SECTIONS - 2;

// Each byte becomes one UTF-16 unit, which is right for ASCII names only.
std::u16string Widen(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// BOM, separator line, sections with underlines and keys, CR LF.
std::string MakeText(int keysPerSection)
{
    std::string text = "\xEF\xBB\xBF" + std::string(80, '/') + "\r\n";
    char line[128];
    for (int s = 0; s < SECTIONS; ++s)
    {
        std::snprintf(line, sizeof line, "\r\n[SECTION_%02d]\r\n", s);
        text += line;
        text += std::string(14, '-') + "\r\n";
        for (int k = 0; k < keysPerSection; ++k)
        {
            // Some values carry a remark, as in the built-in texts.
            std::snprintf(line, sizeof line, "KEY_%02d_%02d = %d%s\r\n", s, k, s * 100 + k,
                          k % 4 == 3 ? " // 0=OFF, 1=ON" : "");
            text += line;
        }
    }
    return text;
}

struct GameText
{
    std::string m_text;
    int m_nKeys = 1;

    GameText()
    {
        // Finds the most keys per section that still fit. The 4 spare bytes keep the subtraction
        // below from wrapping round and leave room for CR LF and at least two slashes. Here 27
        // keys give 15,586 bytes, since 28 would give 16,433, and 785 slashes with CR LF fill the
        // rest.
        while (MakeText(m_nKeys + 1).size() + 4 <= GAME_TEXT_SIZE)
            ++m_nKeys;
        m_text = MakeText(m_nKeys);
        // A closing separator line brings the text to the exact size.
        m_text += std::string(GAME_TEXT_SIZE - m_text.size() - 2, '/') + "\r\n";
    }
};

const GameText& Text()
{
    // Built once at first use, so both benchmarks read the same text and its sizing stays outside
    // the timed loops.
    static const GameText text;
    return text;
}

void BM_LookupNearTheEnd(benchmark::State& state)
{
    const GameText& game = Text();
    const CParamText param(game.m_text.data(), static_cast<uint32_t>(game.m_text.size()));
    char name[32];
    std::snprintf(name, sizeof name, "SECTION_%02d", WANTED_SECTION);
    const std::u16string section = Widen(name);
    // With 27 keys this is KEY_24_25, whose value is 24 * 100 + 25 = 2425.
    std::snprintf(name, sizeof name, "KEY_%02d_%02d", WANTED_SECTION, game.m_nKeys - 2);
    const std::u16string key = Widen(name);
    // Written values are never negative, so the default of -1 can only mean a failed lookup.
    if (param.GetInt(section.c_str(), key.c_str(), -1) < 0)
        state.SkipWithError("key not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(param.GetInt(section.c_str(), key.c_str(), -1));
    state.counters["text_bytes"] = static_cast<double>(game.m_text.size());
}
BENCHMARK(BM_LookupNearTheEnd);

// The section exists and only the key is absent; its literal name has to follow WANTED_SECTION.
void BM_LookupMissingKey(benchmark::State& state)
{
    const GameText& game = Text();
    const CParamText param(game.m_text.data(), static_cast<uint32_t>(game.m_text.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(param.GetInt(u"SECTION_24", u"NO_SUCH_KEY", -1));
}
BENCHMARK(BM_LookupMissingKey);
} // namespace
