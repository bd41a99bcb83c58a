#pragma once
// A window, a minimal world and a loaded OpenGL engine on the offscreen context, with the shape helpers
// on it and the frame read back.
#include "render_gl/engine_gl.h"
#include "tests/support/read_frame_gl.h"
#include "tests/support/render_fixture.h"

#include <cstdint>

constexpr int GL_TEST_SIZE = 128;

class CGLFixture : public CRenderFixture<C3DEngineOpenGL12, GL_TEST_SIZE>
{
protected:
    void SetUp() override;

    // The frame's colour at (x, y) counted from the top left, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const;
    // The whole frame.
    CPixelFrame ReadFrame() const { return ReadOpenGLFrame(GL_TEST_SIZE); }
};
