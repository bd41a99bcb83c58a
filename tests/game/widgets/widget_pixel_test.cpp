// Widgets drawn through both renderers on the offscreen context with the sample game's pictures, read
// back: a padded logo shows only the part its name gives, the flashlight leaves a lit disc in the dark,
// and the title screen lays its sky, hills and emblem over each other.
#include "core/param_text.h"
#include "core/stream_memory.h"
#include "game/widgets/background.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/world/game_data.h"
#include "platform/win32/file_io.h"
#include "platform/win32/utf16.h"
#include "present/element_game_data.h"
#include "render_gl/engine_gl.h"
#include "tests/game/widgets/widget_world.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/read_frame_gl.h"
#include "tests/support/stub_game_world.h"

#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/image_writers.h"
#include "tools/sample_content/widget_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace
{
constexpr uint32_t kGrey = 0xFF404040;
const WCHAR kSampleKeys[BACKGROUND_LOGO_COUNT][BACKGROUND_LOGO_KEY_SIZE] = {u"", u"PUBLISHER", u"STUDIO",
                                                                            u"COLLECTION"};
// The widgets' settings with a flashlight the size of half the window.
const char kSettings[] =
    "[FLASHLIGHT]\r\nFLASHLIGHT_SIZE_WIDTH = 64\r\nFLASHLIGHT_SIZE_HEIGHT = 64\r\n"
    "FLASHLIGHT_TEXTURE_FILE_NAME = textures/flashlight.png\r\n"
    "[LOADING]\r\nLOADING_SMALL_TEXTURE_FILE_NAME = textures/loading_small.png\r\n"
    "LOADING_BIG_TEXTURE_FILE_NAME = textures/loading_big.png\r\n"
    "BACKGROUND_TEXTURE_FILE_NAME = textures/background.png\r\n"
    "[LOGOS_INTRO]\r\nLOGO_TEXTURE_PUBLISHER = textures.Desktop/logo_publisher.1024x768.jpg\r\n"
    "LOGO_TEXTURE_STUDIO = textures.Desktop/logo_studio.1024x768.jpg\r\n"
    "LOGO_TEXTURE_COLLECTION = textures.Desktop/logo_collection.1024x768.jpg\r\n";

struct Probe
{
    int x, y;
    uint32_t colour;
    int tolerance;
};

class WidgetPixelTest : public CDX81Fixture
{
protected:
    void SetUp() override
    {
        CDX81Fixture::SetUp();
        m_World.SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"", 0);
        CWorldPrivate* p = P();
        p->m_pWorld = &m_World;
        p->m_pParamPath = &m_Settings;
        p->m_nVirtualWidth = DX_TEST_SIZE;
        p->m_nVirtualHeight = DX_TEST_SIZE;
        p->m_dTimerFactor = 1.0;
        const std::u16string archive =
            Utf8ToUtf16((SampleDataFolder() + "Vantermoorlock_full_Win32.pak").c_str());
        p->m_MainPacker.m_pFile = _wfopen(archive.c_str(), u"rb");
        ASSERT_NE(p->m_MainPacker.m_pFile, nullptr);
        p->m_pfnPackerFinder = FindPackerEntry;
        // A 64 x 64 scene picture on the window's centre.
        m_GameData.m_fBackgroundTextureWidth = 64;
        m_GameData.m_fBackgroundTextureHeight = 64;
        Math()->MatrixIdentity(m_GameData.m_mCamera);
        Math()->SetTranslationXYZ(m_GameData.m_mCamera, 64, 64, 0);
        Math()->MatrixIdentity(m_GameData.m_mFitView);
        std::memcpy(m_GameData.m_szRawFolder, u"_raw.full.Win32/", sizeof(u"_raw.full.Win32/"));
        p->m_pGameData = &m_GameData;
    }
    void TearDown() override
    {
        std::fclose(P()->m_MainPacker.m_pFile);
        P()->m_MainPacker.m_pFile = nullptr;
        P()->m_pGameData = nullptr;
        CDX81Fixture::TearDown();
    }

    // The frame drawn by `draw` through each renderer, checked at the probes.
    void InBothRenderers(const std::function<void()>& draw, const std::vector<Probe>& probes)
    {
        ASSERT_EQ(LoadEngine(false), RESULT_OK);
        m_World.m_p3DEngine = Engine();
        BeginFrame(kGrey);
        draw();
        Expect(ReadFrame(), probes, "Direct3D");
        Engine()->EndFrame();
        m_World.m_p3DEngine = nullptr;
        ASSERT_EQ(Engine()->Release(), RESULT_OK);
        m_pEngine.reset();

        C3DEngineOpenGL12 openGL(P());
        ASSERT_EQ(openGL.Load(m_hWnd), RESULT_OK);
        PrepareCamera(&openGL);
        m_World.m_p3DEngine = &openGL;
        P()->m_nClearColor = kGrey;
        ASSERT_EQ(openGL.BeginFrame(), RESULT_OK);
        draw();
        Expect(ReadOpenGLFrame(DX_TEST_SIZE), probes, "OpenGL");
        openGL.EndFrame();
        m_World.m_p3DEngine = nullptr;
        EXPECT_EQ(openGL.Release(), RESULT_OK);
    }

    static void Expect(const CPixelFrame& frame, const std::vector<Probe>& probes, const char* renderer)
    {
        SCOPED_TRACE(renderer);
        if (std::getenv("WIDGET_PIXEL_DUMP") != nullptr)
        {
            PngFixture png;
            png.width = png.height = DX_TEST_SIZE;
            for (int y = 0; y < DX_TEST_SIZE; ++y)
            {
                std::string row;
                for (int x = 0; x < DX_TEST_SIZE; ++x)
                {
                    const uint32_t c = frame.At(x, y);
                    row += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
                }
                png.rows.push_back(row);
            }
            std::FILE* f = std::fopen((std::string("/tmp/widget_") + renderer + ".png").c_str(), "wb");
            const std::string bytes = EncodePng(png);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        for (const Probe& p : probes)
            EXPECT_TRUE(ColourNear(frame.At(p.x, p.y), p.colour, p.tolerance))
                << "at " << p.x << ", " << p.y << ": " << std::hex << frame.At(p.x, p.y);
    }

    CStubGameWorld m_World;
    CParamText m_Settings{kSettings, static_cast<uint32_t>(std::strlen(kSettings))};
    HiddenObjectsGameData m_GameData{};
};

TEST_F(WidgetPixelTest, APaddedLogoShowsOnlyThePartItsNameGives)
{
    InBothRenderers(
        [this]
        {
            CBackground background(P());
            background.SetLogoKeys(kSampleKeys);
            ASSERT_EQ(background.Load(), RESULT_OK);
            ASSERT_EQ(background.m_nLogoShown, 1u);
            background.RenderLogo();
            EXPECT_EQ(background.Release(), RESULT_OK);
        },
        {
            // The publisher's golden ring round its medallion, centred 300 rows down (the 1024 x 768 part
            // is scaled by 8 across and 6 down; the whole padded picture would put the disc and the ground
            // there), and the picture's dark red foot, not the black padding, at the bottom.
            {64 + 16, 50, 0xC6A055, 40},
            {64, 50 - 21, 0xC8B270, 40},
            {64 - 16, 50, 0xBA9650, 40},
            {64, 126, 0x3F161C, 14},
        });
}

TEST_F(WidgetPixelTest, TheFlashlightLeavesALitDiscInTheDark)
{
    InBothRenderers(
        [this]
        {
            CFlashlight light(P());
            ASSERT_EQ(light.Load(), RESULT_OK);
            light.Reset();
            light.OnPointerDown(70, 60);
            for (int frame = 0; frame < 12; ++frame)
                light.Update();
            ASSERT_EQ(light.m_nState, FLASHLIGHT_SHOWN);
            light.Render();
            EXPECT_EQ(light.Release(), RESULT_OK);
        },
        {
            {70, 60, 0x404040, 4},
            {70 + 8, 60 - 6, 0x404040, 6},
            {70 + 31, 60, 0x000000, 6},
            {10, 10, 0x000000, 2},
            {120, 120, 0x000000, 2},
        });
}

TEST_F(WidgetPixelTest, TheTitleScreenLaysItsLayersOverEachOther)
{
    // The virtual screen of 1024 x 768 shown an eighth of its size.
    Math()->MatrixIdentity(m_GameData.m_mCamera);
    Math()->MatrixScaleUniform(m_GameData.m_mCamera, 0.125f);
    InBothRenderers(
        [this]
        {
            CScreenLayeredMenu title(P(), 0);
            ASSERT_EQ(title.Load(), RESULT_OK);
            // The record's body as the sample tool writes it.
            std::string body;
            for (const WidgetRecordFile& file : WidgetRecordFiles("Vantermoorlock"))
                if (file.name == "_menu_0.raw")
                    body = file.bytes.substr(BuildRawFileHeader("Vantermoorlock").size());
            CStreamMemory raw(STREAM_READ, body.data(), static_cast<uint32_t>(body.size()));
            ASSERT_EQ(raw.Open(), RESULT_OK);
            EXPECT_EQ(title.LoadFromRaw(&raw), RESULT_OK);
            ASSERT_EQ(title.Show(), RESULT_OK);
            title.RenderParallax(false, false);
            EXPECT_EQ(title.Release(), RESULT_OK);
        },
        {
            // The photograph's pale sky at the top, the wooden title plate in the upper third, the
            // meadow at the foot of the screen, and below the screen's 96 rows nothing. Each probe
            // stands a few pixels clear of an edge (the gilt frame is under two pixels wide here), so
            // that a renderer filtering the shrunk pictures otherwise still meets the same colour.
            {104, 4, 0xECF8FC, 36},
            {40, 12, 0x7A5B35, 40},
            {10, 88, 0x56743B, 40},
            {64, 120, 0x404040, 4},
        });
}
} // namespace
