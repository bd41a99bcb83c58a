// A frame of 2,000 textured screen quads (format 0x28010, render flags 0x20C29: the game's screen
// elements) drawn through the OpenGL renderer, beside a bare OpenGL loop drawing the same quads with the
// same textures and blending in the same context: the time of a frame of each and the renderer's time over
// the bare loop's ("ratio").
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/camera.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "platform/win32/windows.h"
#include "render_gl/engine_gl.h"
#include "render_gl/texture_gl.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kQuads = 2000;
constexpr int kTextures = 16;
constexpr float kSize = 24.0f;

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// One window, world, engine and scene for both loops.
struct CScene
{
    C3DMath m_Math;
    std::unique_ptr<CWorldPrivate> m_pPrivate{new CWorldPrivate()};
    std::unique_ptr<C3DEngineOpenGL12> m_pEngine;
    std::vector<C3DTexture*> m_aTextures;
    std::vector<C3DObject*> m_aQuads;

    bool Load()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = BenchWindowProc;
        windowClass.lpszClassName = u"GLQuadsBench";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, u"GLQuadsBench", u"bench", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                      nullptr, nullptr, nullptr);
        CWorldPrivate* p = m_pPrivate.get();
        p->m_p3DMath = &m_Math;
        p->m_nVirtualWidth = p->m_nRealWidth = kWidth;
        p->m_nVirtualHeight = p->m_nRealHeight = kHeight;
        p->m_fScaleX = p->m_fScaleY = p->m_fScaleZ = 1.0f;
        p->m_fViewNear = 1.0f;
        p->m_fViewFar = 20000.0f;
        p->m_fViewNear2D = -1000.0f;
        p->m_fViewFar2D = 1000.0f;
        p->m_fViewFieldDeg = 45.0f;
        p->m_AlphaBlending = SwitchPair{1, 1};
        p->m_Switch5 = SwitchPair{1, 1};
        m_Math.MatrixIdentity(p->m_mCamera);
        m_Math.MatrixIdentity(p->m_mView);
        m_pEngine = std::make_unique<C3DEngineOpenGL12>(p);
        if (window == nullptr || Failed(m_pEngine->Load(window)))
            return false;
        m_pEngine->GetCamera()->ResetView();
        m_pEngine->GetCamera()->SetProjection();
        m_pEngine->GetCamera()->SetFullViewport();

        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (int t = 0; t < kTextures; ++t)
        {
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<uint8_t>((i * (t + 3)) ^ (i >> 6));
            C3DTexture* texture = m_pEngine->CreateTexture(0, 0x52);
            if (texture == nullptr || Failed(texture->CreateFromPixels(64, 64, 32, pixels.data(), nullptr)))
                return false;
            m_aTextures.push_back(texture);
        }
        for (int q = 0; q < kQuads; ++q)
        {
            const float x = static_cast<float>((q * 37) % (kWidth - 24));
            const float y = static_cast<float>((q * 53) % (kHeight - 24));
            const uint32_t colour = 0xC0000000u | static_cast<uint32_t>(q * 0x010307) % 0x1000000u;
            C3DObject* quad = m_pEngine->CreateObject(0x28010, 0x20C29);
            if (quad == nullptr || Failed(quad->Create(1, 4, 4)))
                return false;
            quad->Lock();
            const float corners[4][4] = {
                {x, y, 0, 0}, {x, y + kSize, 0, 1}, {x + kSize, y, 1, 0}, {x + kSize, y + kSize, 1, 1}};
            for (uint32_t v = 0; v < 4; ++v)
            {
                const float* c = corners[v];
                quad->SetVertex(v, c[0], c[1], 0, 0xFFFFFFFF, c[2], c[3], 0, 0, -1, 0);
            }
            quad->SetIndexRange(0, 4);
            quad->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
            quad->Unlock(1);
            quad->SetColor(colour);
            quad->SetTextureAll(m_aTextures[q % kTextures], 0);
            m_aQuads.push_back(quad);
        }
        return true;
    }

    void RendererFrame()
    {
        m_pEngine->BeginFrame();
        for (C3DObject* quad : m_aQuads)
            quad->Draw();
        glFinish();
    }

    // The same picture with the fewest calls: states once, then per quad its texture, its colour and one
    // strip from its own vertices (the arrays the objects keep).
    void BareFrame()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(m_pPrivate->m_m2DProjection);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        for (int q = 0; q < kQuads; ++q)
        {
            C3DObject* quad = m_aQuads[q];
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<C3DTextureOpenGL12*>(m_aTextures[q % kTextures])->GetTextureName());
            const uint32_t colour = quad->GetColor();
            glColor4ub((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, colour >> 24);
            uint8_t stride = 0;
            const uint8_t* vertices = static_cast<const uint8_t*>(quad->GetVertices(&stride));
            glVertexPointer(3, GL_FLOAT, stride, vertices);
            glTexCoordPointer(2, GL_FLOAT, stride, vertices + 16);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
};

CScene& Scene()
{
    static CScene* scene = []
    {
        auto* made = new CScene();
        if (!made->Load())
        {
            std::fprintf(stderr, "render_gl_quads: no OpenGL renderer\n");
            std::exit(1);
        }
        return made;
    }();
    return *scene;
}

// Frames of the two kinds alternate, so that a change of the machine's load meets both alike.
void RendererAndBareQuadsFrames(benchmark::State& state)
{
    CScene& scene = Scene();
    scene.RendererFrame(); // warm the caches and the driver
    scene.BareFrame();
    double renderer = 0.0;
    double bare = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        scene.RendererFrame();
        const auto middle = std::chrono::steady_clock::now();
        scene.BareFrame();
        renderer += std::chrono::duration<double>(middle - start).count();
        bare += std::chrono::duration<double>(std::chrono::steady_clock::now() - middle).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = 1000.0 * renderer / frames;
    state.counters["bare_ms"] = 1000.0 * bare / frames;
    state.counters["ratio"] = bare > 0.0 ? renderer / bare : 0.0;
}
BENCHMARK(RendererAndBareQuadsFrames)->Unit(benchmark::kMillisecond)->MinTime(3.0);
} // namespace
