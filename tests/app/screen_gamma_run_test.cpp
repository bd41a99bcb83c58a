// The brightness of a whole run on a recording gamma device: the game sets its ramp on the window and
// the desktop's ramp is back when the program has ended.
#include "platform/win32/gamma.h"
#include "tests/app/startup_run_fixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
typedef std::array<uint16_t, GAMMA_RAMP_WORDS> Ramp;

// Every ramp set, in order; the desktop shows half the identity.
std::vector<Ramp> g_sets;

bool DesktopGet(SDL_Window*, uint16_t* ramp)
{
    for (uint32_t i = 0; i < GAMMA_RAMP_WORDS; ++i)
        ramp[i] = static_cast<uint16_t>((i % 256) * 128);
    if (!g_sets.empty())
        std::memcpy(ramp, g_sets.back().data(), sizeof(Ramp));
    return true;
}

bool RecordSet(SDL_Window*, const uint16_t* ramp)
{
    Ramp copy;
    std::memcpy(copy.data(), ramp, sizeof(Ramp));
    g_sets.push_back(copy);
    return true;
}

const GammaDevice RECORDING = {DesktopGet, RecordSet};

TEST_F(StartupRunTest, TheGamesBrightnessLastsOnlyAsLongAsTheRun)
{
    g_sets.clear();
    SetGammaDevice(&RECORDING);
    EXPECT_EQ(Run(), 0);
    SetGammaDevice(nullptr);
    ASSERT_GE(g_sets.size(), 2u);
    // The sample's brightness 127: entry i is i x 255.
    EXPECT_EQ(g_sets.front()[255], 65025);
    EXPECT_EQ(g_sets.front()[512 + 2], 510);
    // The desktop's ramp last.
    EXPECT_EQ(g_sets.back()[255], 255 * 128);
    EXPECT_EQ(g_sets.back()[512 + 2], 256);
}
} // namespace
