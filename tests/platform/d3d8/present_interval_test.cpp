// The swap interval that presenting waits with: one refresh for interval one, the default interval of a
// full-screen device and COPY_VSYNC; none for IMMEDIATE and a windowed DISCARD.
#include "tests/platform/d3d8/device_fixture.h"

#include <SDL2/SDL.h>

namespace
{
struct IntervalCase
{
    bool m_bWindowed;
    D3DSWAPEFFECT m_eSwapEffect;
    UINT m_nInterval;
    int m_nSwapInterval;
};

class PresentIntervalTest : public CDeviceFixture, public ::testing::WithParamInterface<IntervalCase>
{
};

TEST_P(PresentIntervalTest, CreateAndResetSetTheSwapInterval)
{
    const IntervalCase& c = GetParam();
    if (SDL_GL_SetSwapInterval(1) != 0)
        GTEST_SKIP() << "this display cannot wait for its refresh";
    D3DPRESENT_PARAMETERS pp = Parameters(m_hWindow, c.m_bWindowed, kSize, kSize);
    pp.SwapEffect = c.m_eSwapEffect;
    pp.FullScreen_PresentationInterval = c.m_nInterval;
    ASSERT_EQ(Recreate(pp), D3D_OK);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), c.m_nSwapInterval);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // A reset from the opposite interval comes back to it.
    SDL_GL_SetSwapInterval(1 - c.m_nSwapInterval);
    pp = Parameters(m_hWindow, c.m_bWindowed, kSize, kSize);
    pp.SwapEffect = c.m_eSwapEffect;
    pp.FullScreen_PresentationInterval = c.m_nInterval;
    ASSERT_EQ(m_pDevice->Reset(&pp), D3D_OK);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), c.m_nSwapInterval);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, PresentIntervalTest,
    ::testing::Values(IntervalCase{true, D3DSWAPEFFECT_COPY_VSYNC, D3DPRESENT_INTERVAL_DEFAULT, 1},
                      IntervalCase{true, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT, 0},
                      IntervalCase{true, D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_DEFAULT, 0},
                      IntervalCase{false, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_ONE, 1},
                      IntervalCase{false, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT, 1},
                      IntervalCase{false, D3DSWAPEFFECT_FLIP, D3DPRESENT_INTERVAL_IMMEDIATE, 0}));
} // namespace
