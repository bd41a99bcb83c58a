#pragma once
// The common part of the renderers' pixel-test fixtures: a size x size world, a test window, the engine
// (made by the derived fixture) given back after each test, and the render kit's shapes on it.
#include "engine3d/engine.h"
#include "platform/win32/windows.h"
#include "tests/support/colour_near.h"
#include "tests/support/test_window_class.h"
#include "tools/render_kit/render_shapes.h"
#include "tools/render_kit/render_world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

template <class TEngine, int SIZE> class CRenderFixture : public ::testing::Test
{
protected:
    static constexpr int kSize = SIZE;

    void TearDown() override
    {
        if (m_pEngine != nullptr)
        {
            EXPECT_EQ(m_pEngine->Release(), RESULT_OK);
            m_pEngine.reset();
        }
        if (m_hWnd != nullptr)
            DestroyWindow(m_hWnd);
    }

    CWorldPrivate* P() { return m_World.Private(); }
    C3DMath* Math() { return m_World.Math(); }
    TEngine* Engine() { return m_pEngine.get(); }

    // A popup window of the test size in a class of the given name.
    void OpenWindow(const WCHAR* className, DWORD style)
    {
        m_hWnd = CreateWindowExW(0, TestWindowClass(className), u"test", WS_POPUP | style, 0, 0, SIZE, SIZE,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }

    // Makes and loads the engine on the window, the camera prepared.
    ResultCode LoadEngine()
    {
        m_pEngine = std::make_unique<TEngine>(P());
        const ResultCode result = m_pEngine->Load(m_hWnd);
        if (!Failed(result))
            PrepareCamera(m_pEngine.get());
        return result;
    }

    // A begun frame cleared to the colour (ARGB).
    void BeginFrame(uint32_t clearColour)
    {
        P()->m_nClearColor = clearColour;
        ASSERT_EQ(m_pEngine->BeginFrame(), RESULT_OK);
    }

    C3DObject* MakeScreenQuad(float x, float y, float w, float h, uint32_t colour, uint32_t format = 0x28010,
                              uint32_t renderFlags = 0x20C29, uint32_t cullMode = CULL_NONE)
    {
        return ::MakeScreenQuad(Engine(), x, y, w, h, colour, format, renderFlags, cullMode);
    }
    C3DObject* Make3DQuad(uint32_t format, uint32_t renderFlags, float z, float half, uint32_t colour)
    {
        return ::Make3DQuad(Engine(), format, renderFlags, z, half, colour);
    }
    C3DTexture* MakeTexture(uint32_t format, uint32_t bits, uint32_t width, uint32_t height,
                            const std::vector<uint8_t>& pixels, uint32_t flags = 0)
    {
        return ::MakeTexture(Engine(), format, bits, width, height, pixels, flags);
    }

    CRenderWorld m_World{SIZE, SIZE};
    HWND m_hWnd = nullptr;
    std::unique_ptr<TEngine> m_pEngine;
};
