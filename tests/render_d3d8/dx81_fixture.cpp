/*
 * Opens the test window and loads the engine as separate steps, with the fullscreen flag written
 * before loading starts.
 */
#include "tests/render_d3d8/dx81_fixture.h"

#include "tests/support/read_frame_dx81.h"

void CDX81Fixture::SetUp()
{
    OpenWindow(u"DX81TestWindow", WS_VISIBLE);
    ShowWindow(m_hWnd, SW_SHOW);
}

ResultCode CDX81Fixture::LoadEngine(bool fullscreen)
{
    P()->m_bFullscreen = fullscreen ? 1 : 0;
    return CRenderFixture::LoadEngine();
}

CPixelFrame CDX81Fixture::ReadFrame()
{
    return ReadDX81Frame(Device(), DX_TEST_SIZE);
}
