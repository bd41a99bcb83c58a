#pragma once
// A Direct3D pixel fixture's work run again through the OpenGL renderer on the same window and world:
// the fixture's own engine first, given back, then an OpenGL engine with its camera prepared.
#include "render_gl/engine_gl.h"
#include "tests/support/pixel_frame.h"
#include "tests/support/read_frame_gl.h"

#include <gtest/gtest.h>

#include <functional>

// One renderer's turn: its loaded engine, its name and a reader of its back buffer.
struct RendererTurn
{
    C3DEngine* m_pEngine;
    const char* m_szName;
    bool m_bOpenGL;
    std::function<CPixelFrame()> m_fnReadFrame;
};

template <class TFixture> class CBothRenderersFixture : public TFixture
{
protected:
    // `turn` for Direct3D, then for OpenGL, each under a trace of the renderer's name.
    void ForEachRenderer(const std::function<void(const RendererTurn& turn)>& turn)
    {
        ASSERT_EQ(this->LoadEngine(false), RESULT_OK);
        {
            SCOPED_TRACE("Direct3D");
            turn(RendererTurn{this->Engine(), "Direct3D", false, [this] { return this->ReadFrame(); }});
        }
        ASSERT_EQ(this->Engine()->Release(), RESULT_OK);
        this->m_pEngine.reset();

        C3DEngineOpenGL12 openGL(this->P());
        ASSERT_EQ(openGL.Load(this->m_hWnd), RESULT_OK);
        PrepareCamera(&openGL);
        {
            SCOPED_TRACE("OpenGL");
            turn(RendererTurn{&openGL, "OpenGL", true, [] { return ReadOpenGLFrame(TFixture::kSize); }});
        }
        EXPECT_EQ(openGL.Release(), RESULT_OK);
    }
};
