// Particles drawn through both renderers from textures the system loads from the data folder: a blink
// at full alpha, a spinning quarter of a texture, a sprite whose curve keeps it invisible, and a rising
// text drawn by the game's kind of text callback through a bitmap-grid font.
#include "core/param_text.h"
#include "core/world_private.h"
#include "platform/win32/utf16.h"
#include "present/particle_system.h"
#include "present/zelph_font.h"
#include "tests/present/font_grid_image.h"
#include "tests/present/particle_pixel_fixture.h"
#include "tests/support/stub_game_world.h"
#include "tests/support/temp_dir.h"

#include <string>

namespace
{
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0xFF0000;

// A 16 x 16 RGBA picture of four quarters: red, green over blue, white.
std::string QuarteredPng(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight)
{
    PngFixture png;
    png.width = png.height = 16;
    png.colorType = 6;
    for (uint32_t y = 0; y < 16; ++y)
    {
        std::string row;
        for (uint32_t x = 0; x < 16; ++x)
        {
            const uint32_t c = y < 8 ? (x < 8 ? topLeft : topRight) : (x < 8 ? bottomLeft : bottomRight);
            row += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c), '\xFF'};
        }
        png.rows.push_back(row);
    }
    return EncodePng(png);
}

// What the game hands the particle system: the text drawn with the world's font.
ResultCode DrawWithFont(const float* position, uint32_t color, const float* scale, uint32_t flags,
                        const WCHAR* text, void* font)
{
    const C3DVector3 at{position[0], position[1], position[2]};
    C3DVector3 out{};
    return static_cast<CZelphFont*>(font)->DrawText(&out, text, &at, static_cast<uint16_t>(flags), color,
                                                    scale[0], scale[1], nullptr, nullptr, 0);
}

class ParticlePixelTest : public BothRenderersTest
{
protected:
    void SetUp() override
    {
        BothRenderersTest::SetUp();
        m_Dir.Write("textures/star.png", QuarteredPng(kRed, kGreen, 0x0000FF, 0xFFFFFF));
        m_Dir.Write("textures/pulse.png", QuarteredPng(kYellow, kYellow, kYellow, kYellow));
        m_Dir.Write("grid.png", GridFontPng(256, {{1, 1}}));
        const std::u16string folder = Utf8ToUtf16((m_Dir.Path() + "/").c_str());
        folder.copy(P()->m_szDataFolder, folder.size());
        P()->m_pParamPath = &m_Settings;
        P()->m_dTimerFactor = 1.0;
        m_World.m_nStorageFlags = 0x4444; // textures from the data folder
    }
    void TearDown() override
    {
        P()->m_pParamPath = nullptr;
        BothRenderersTest::TearDown();
    }

    void DrawParticles(C3DEngine* engine)
    {
        m_World.m_p3DEngine = engine;
        P()->m_pWorld = &m_World;
        CZelphFont font(P());
        ASSERT_NO_FATAL_FAILURE(LoadGridFont(&font, m_Dir.WideFile("grid.png").c_str()));

        CParticuleSystem particles(P());
        particles.SetEnableMask(0x1E);
        particles.SetTextCallback(DrawWithFont);
        particles.SetTextCallbackData(&font);
        const ParticuleSprite sprites[PARTICULE_SPRITE_COUNT] = {{24, 0}, {24, 2}};
        ASSERT_EQ(particles.Load(sprites), RESULT_OK);

        const float blinkAt[3] = {32, 32, 0}, spinAt[3] = {96, 32, 0}, hiddenAt[3] = {64, 64, 0},
                    textAt[3] = {16, 100, 0};
        // Curve 3 over 2 s is at its peak after 1 s.
        ASSERT_NE(particles.AddBlink(blinkAt, PARTICULE_TEXTURE_PULSE, 0, 3, 2.0f, 0, 0xFFFFFFFF, nullptr),
                  nullptr);
        // Curve 2 is on its plateau past a tenth of the 10 s; sprite 1 shows the star's green quarter.
        ASSERT_NE(particles.AddSpin(spinAt, PARTICULE_TEXTURE_STAR, 1, 2, 10.0f, 0xFFFFFFFF, nullptr),
                  nullptr);
        // No curve 4: the alpha stays 0.
        ASSERT_NE(particles.AddSpin(hiddenAt, PARTICULE_TEXTURE_STAR, 0, 4, 10.0f, 0xFFFFFFFF, nullptr),
                  nullptr);
        // Curve 0 is on its plateau after a third of the 3 s, the text 2.75 units higher.
        ASSERT_NE(particles.AddText(textAt, u"AA", 1, 8, 8, 0, 3.0f, 0xFFFF0000), nullptr);
        for (int frame = 0; frame < 30; ++frame)
            particles.Update();

        P()->m_nClearColor = 0xFF000000;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        particles.Render();
        particles.Release();
        font.Release();
        m_World.m_p3DEngine = nullptr;
    }

    TempDir m_Dir;
    const std::string m_szSettings = "[PARTICULES]\r\nSTAR_TEXTURE_FILE_NAME = textures/star.png\r\n"
                                     "PULSE_TEXTURE_FILE_NAME = textures/pulse.png\r\n";
    CParamText m_Settings{m_szSettings.data(), static_cast<uint32_t>(m_szSettings.size())};
    CStubGameWorld m_World;
};

TEST_F(ParticlePixelTest, SpritesAndTextShowWhereTheirEffectsAre)
{
    InBothRenderers([this](C3DEngine* engine) { DrawParticles(engine); },
                    {
                        // The blink: 24 x 24 about (32, 32).
                        {32, 32, kYellow},
                        {22, 22, kYellow},
                        {42, 42, kYellow},
                        {32, 48, kBlack},
                        {16, 32, kBlack},
                        // The spin, turned at random: inside its circle it is green.
                        {96, 32, kGreen},
                        {90, 26, kGreen},
                        {102, 38, kGreen},
                        {96, 50, kBlack},
                        // The invisible one.
                        {64, 64, kBlack},
                        {58, 70, kBlack},
                        // "AA" in 8 x 8 cells from (16.5, 97.25).
                        {20, 101, kRed},
                        {28, 101, kRed},
                        {36, 101, kBlack},
                        {20, 94, kBlack},
                    });
}
} // namespace
