// A page of 4,096 characters laid out (wrapped, measured, centred) and drawn by the font through the
// Direct3D renderer every frame, beside the same 4,096 glyph quads prepared once and only drawn. The
// page's frame time over the prepared quads' is printed after the runs. A frame is the renderer's
// BeginFrame, the draws, EndScene and a glFinish, without presenting.
#include "bench/frame_timer.h"
#include "bench/quad_scene.h"
#include "bench/ratio_reporter.h"
#include "core/world.h"
#include "present/zelph_font.h"
#include "render_d3d8/engine_dx81.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kPageCharacters = 4096;
constexpr uint32_t kColour = 0xFF204080;
constexpr C3DVector3 kPosition{0, 4, 0};
constexpr float kScale = 12.0f;
constexpr uint16_t kPageWidth = 780;

// A font of 256 x 256 texels in 16 x 16 cells of which the printable ASCII codes take their own.
struct CTextPageBench
{
    CRenderWorld m_World{kQuadSceneWidth, kQuadSceneHeight};
    CWorld m_Holder;
    std::unique_ptr<C3DEngineDX81> m_pEngine;
    std::unique_ptr<CZelphFont> m_pFont;
    // One font per fill of the prepared page, each filled once.
    std::vector<std::unique_ptr<CZelphFont>> m_listPrepared;
    std::u16string m_szPage;
    std::vector<char16_t> m_aWrapped;

    bool Load()
    {
        HWND window = OpenQuadSceneWindow();
        CWorldPrivate* p = m_World.Private();
        m_pEngine = std::make_unique<C3DEngineDX81>(p);
        if (window == nullptr || Failed(m_pEngine->Load(window)))
            return false;
        PrepareCamera(m_pEngine.get());
        m_Holder.m_p3DEngine = m_pEngine.get();
        p->m_pWorld = &m_Holder;

        m_pFont = std::make_unique<CZelphFont>(p);
        if (Failed(m_pFont->Load(FONT_LOAD_SCREEN, FONT_DEFAULT_MAX_QUADS)))
            return false;
        std::vector<uint8_t> pixels(256 * 256 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? ((i / 4) * 7) & 0xFF : 0xFF);
        C3DTexture* atlas = MakeTexture(m_pEngine.get(), 0x52, 32, 256, 256, pixels);
        if (atlas == nullptr)
            return false;
        m_pFont->m_pQuadObject->SetTextureAll(atlas, 0);
        *m_pFont->m_pMetrics = FontMetrics{16, {0, 0, 0}, 256.0f, 256.0f};
        for (uint16_t code = 32; code < 127; ++code)
        {
            const float u = (code % 16) / 16.0f;
            const float v = (code / 16) / 16.0f;
            // Narrower cells for a proportional look.
            const float width = (8 + code % 8) / 256.0f;
            m_pFont->SetGlyphRect(code, GlyphRect{u, v, u + width, v + 1.0f / 16});
        }

        // Words of 3 to 9 letters with spaces between, the page's characters in all.
        for (uint32_t i = 0; m_szPage.size() < kPageCharacters; ++i)
        {
            const uint32_t length = 3 + (i * 7) % 7;
            for (uint32_t k = 0; k < length && m_szPage.size() < kPageCharacters - 1; ++k)
                m_szPage.push_back(static_cast<char16_t>(u'a' + (i * 5 + k * 3) % 26));
            m_szPage.push_back(u' ');
        }
        m_szPage.resize(kPageCharacters);
        m_aWrapped.resize(2 * kPageCharacters + 1);

        // The page laid out once as DrawPage lays it out, each fill kept in a font of its own.
        const uint32_t length = Wrap();
        C3DVector3 size{};
        m_pFont->MeasureText(&size, m_aWrapped.data(), kScale, kScale);
        C3DVector3 pen{};
        m_pFont->AlignText(&pen, &kPosition, TEXT_CENTER_X_ON_SCREEN, &size);
        pen.x = std::floor(pen.x) + 0.5f;
        const float lineStart = pen.x;
        for (uint32_t done = 0; done < length; done += FONT_DEFAULT_MAX_QUADS)
        {
            auto font = std::make_unique<CZelphFont>(p);
            if (Failed(font->CopyFrom(m_pFont.get(), FONT_DEFAULT_MAX_QUADS)))
                return false;
            font->BuildTextQuads(&pen, m_aWrapped.data() + done, lineStart, &pen, 0, 0xFFFFFFFF, kScale,
                                 kScale, nullptr, 0);
            font->m_pQuadObject->SetColor(kColour);
            m_listPrepared.push_back(std::move(font));
        }
        return true;
    }

    uint32_t Wrap()
    {
        return static_cast<uint32_t>(m_pFont->WrapText(kScale, kScale, m_szPage.c_str(), m_aWrapped.data(),
                                                       static_cast<uint32_t>(m_aWrapped.size()), kPageWidth,
                                                       u' ', nullptr, u".,!?", 0));
    }

    // The page wrapped to the width, then measured, centred and drawn.
    void DrawPage()
    {
        Wrap();
        C3DVector3 out{};
        m_pFont->DrawText(&out, m_aWrapped.data(), &kPosition, TEXT_CENTER_X_ON_SCREEN, kColour, kScale,
                          kScale, nullptr, nullptr, 0);
    }

    void DrawPrepared()
    {
        for (const auto& font : m_listPrepared)
            font->m_pQuadObject->Draw();
    }

    void Frame(void (CTextPageBench::*draw)())
    {
        m_pEngine->BeginFrame();
        (this->*draw)();
        m_pEngine->Data()->m_pDevice->EndScene();
        glFinish();
    }
};

void TextPageFrame(benchmark::State& state)
{
    CTextPageBench& bench = LoadedQuadSceneBench<CTextPageBench>("text_page", "Direct3D");
    TimeFrames(state, [&bench] { bench.Frame(&CTextPageBench::DrawPage); });
}

void PreparedQuadsFrame(benchmark::State& state)
{
    CTextPageBench& bench = LoadedQuadSceneBench<CTextPageBench>("text_page", "Direct3D");
    TimeFrames(state, [&bench] { bench.Frame(&CTextPageBench::DrawPrepared); });
}

// Six repetitions of half a second each unless the command line says otherwise.
BENCHMARK(TextPageFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(6)->MinTime(0.5);
BENCHMARK(PreparedQuadsFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(6)->MinTime(0.5);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"TextPageFrame", "PreparedQuadsFrame"}});
}
