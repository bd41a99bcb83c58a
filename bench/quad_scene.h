#pragma once
// The renderer benchmarks' frame of the game's screen elements: 2,000 textured screen quads (format
// 0x28010, render flags 0x20C29) of 24 x 24 over an 800 x 600 window, 16 textures of 64 x 64 at 32 bits,
// each quad tinted with its own colour at alpha 0xC0. Made through the engine interface, so that every
// renderer draws the same scene.
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "platform/win32/windows.h"
#include "tests/support/test_window_class.h"
#include "tools/render_kit/render_shapes.h"
#include "tools/render_kit/render_world.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

constexpr int kQuadSceneWidth = 800;
constexpr int kQuadSceneHeight = 600;
constexpr int kQuadSceneQuads = 2000;
constexpr int kQuadSceneTextures = 16;
constexpr float kQuadSceneSize = 24.0f;

// A window of the scene's size for one renderer, on the offscreen video driver unless another is set;
// null when none could be made.
inline HWND OpenQuadSceneWindow()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return CreateWindowExW(0, TestWindowClass(u"QuadSceneBench"), u"bench", WS_POPUP, 0, 0, kQuadSceneWidth,
                           kQuadSceneHeight, nullptr, nullptr, nullptr, nullptr);
}

// The scene's textures and quads on one loaded engine, which keeps them.
class CQuadScene
{
public:
    // Prepares the engine's camera and makes the textures and quads; false when one could not be made.
    bool Build(C3DEngine* engine)
    {
        PrepareCamera(engine);
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (int t = 0; t < kQuadSceneTextures; ++t)
        {
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<uint8_t>((i * (t + 3)) ^ (i >> 6));
            C3DTexture* texture = MakeTexture(engine, 0x52, 32, 64, 64, pixels);
            if (texture == nullptr)
                return false;
            m_listTextures.push_back(texture);
        }
        for (int q = 0; q < kQuadSceneQuads; ++q)
        {
            const float x = static_cast<float>((q * 37) % (kQuadSceneWidth - 24));
            const float y = static_cast<float>((q * 53) % (kQuadSceneHeight - 24));
            const uint32_t colour = 0xC0000000u | static_cast<uint32_t>(q * 0x010307) % 0x1000000u;
            C3DObject* quad = MakeScreenQuad(engine, x, y, kQuadSceneSize, kQuadSceneSize, colour);
            if (quad == nullptr)
                return false;
            quad->SetTextureAll(TextureOf(q), 0);
            m_listQuads.push_back(quad);
        }
        return true;
    }

    // Every quad drawn once, in order.
    void Draw() const
    {
        for (C3DObject* quad : m_listQuads)
            quad->Draw();
    }

    const std::vector<C3DObject*>& Quads() const { return m_listQuads; }
    C3DTexture* TextureOf(int quad) const { return m_listTextures[quad % kQuadSceneTextures]; }

private:
    std::vector<C3DTexture*> m_listTextures;
    std::vector<C3DObject*> m_listQuads;
};

// One renderer with its own window, world and scene.
template <class TEngine> struct CQuadSceneBench
{
    CRenderWorld m_World{kQuadSceneWidth, kQuadSceneHeight};
    std::unique_ptr<TEngine> m_pEngine;
    CQuadScene m_Scene;

    bool Load()
    {
        HWND window = OpenQuadSceneWindow();
        m_pEngine = std::make_unique<TEngine>(m_World.Private());
        return window != nullptr && !Failed(m_pEngine->Load(window)) && m_Scene.Build(m_pEngine.get());
    }
};

// The program's one bench of the kind, loaded at first use; the program stops when it cannot load.
template <class TBench> TBench& LoadedQuadSceneBench(const char* program, const char* renderer)
{
    static TBench* bench = [program, renderer]
    {
        auto* made = new TBench();
        if (!made->Load())
        {
            std::fprintf(stderr, "%s: no %s renderer\n", program, renderer);
            std::exit(1);
        }
        return made;
    }();
    return *bench;
}
