// Backgrounds, loading pictures, logos and splash screens on the recording 3D module, with the sample
// game's archive and data folder as the tools build them.
#include "core/random.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/widgets/background.h"
#include "game/widgets/quad_object.h"
#include "tests/game/widgets/widget_world.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The row index is the logo number that ShowLogo takes, so PUBLISHER is logo 1, STUDIO 2 and
// COLLECTION 3. Row 0 is the place of the splash screen.
const WCHAR kSampleKeys[BACKGROUND_LOGO_COUNT][BACKGROUND_LOGO_KEY_SIZE] = {u"", u"PUBLISHER", u"STUDIO",
                                                                            u"COLLECTION"};
// Aggregate initialisation zeroes the whole table, so each row reads as an empty key and Load has
// no logo to find by key.
const WCHAR kNoKeys[BACKGROUND_LOGO_COUNT][BACKGROUND_LOGO_KEY_SIZE] = {};

// The sample archive's widget pictures, for a fixture archive.
std::vector<PakInput> SamplePictures()
{
    // Every fixture archive gets the same widget pictures, so the cases that use it differ only in
    // their keys, splash screens and platform.
    std::vector<PakInput> entries;
    for (const WidgetPicture& picture : WidgetArchivePictures())
        entries.push_back({picture.name, picture.bytes});
    return entries;
}

// Checks one quad, which is four consecutive vertices starting at first. The second quad of an
// object therefore begins at 4, as with the big loading picture.
void ExpectQuadUV(C3DObject* object, uint32_t first, const QuadUV& uv)
{
    for (uint32_t k = 0; k < 4; ++k)
    {
        const C3DVector2 actual = object->GetVertexUV(first + k);
        EXPECT_FLOAT_EQ(actual.x, uv.m_afUV[k][0]) << "vertex " << first + k;
        EXPECT_FLOAT_EQ(actual.y, uv.m_afUV[k][1]) << "vertex " << first + k;
    }
}

// The world is declared before the background, so it is destroyed after it. The background works
// on the world's private data and must not outlive it.
class BackgroundTest : public ::testing::Test
{
protected:
    // The background of the test, loaded with the keys; given back after the test.
    CBackground* Make(const WCHAR (*keys)[BACKGROUND_LOGO_KEY_SIZE])
    {
        // A second Make in the same test would destroy the first background without a Release, so
        // call it once per test.
        m_pBackground = std::make_unique<CBackground>(m_World.Private());
        // The keys must be in place before Load, because Load picks the first logo from them.
        m_pBackground->SetLogoKeys(keys);
        return m_pBackground.get();
    }
    void TearDown() override
    {
        // A test that stops at a fatal assertion before Make, for example when the sample does not
        // open, still comes through here with no background.
        if (m_pBackground != nullptr)
        {
            EXPECT_EQ(m_pBackground->Release(), RESULT_OK);
        }
    }
    static ResultCode Load(CBackground* background) { return background->Load(); }

    CWidgetWorld m_World;
    std::unique_ptr<CBackground> m_pBackground;
};

TEST_F(BackgroundTest, TheSampleChainStartsWithTheSplashScreenAndShowsEachLogoOnce)
{
    ASSERT_TRUE(m_World.OpenSample());
    CBackground* background = Make(kSampleKeys);
    ASSERT_EQ(Load(background), RESULT_OK);
    EXPECT_EQ(background->m_abSplash[0], 1);
    EXPECT_EQ(background->m_abSplash[1], 1);
    // Logo 0 comes first although the keys name logo 1: with splash screen 1 present, the chain
    // starts there.
    EXPECT_EQ(background->m_nLogoShown, 0u);
    EXPECT_FLOAT_EQ(background->m_fLogoFrames, 90.0f);
    EXPECT_EQ(background->m_nAbuseColor, 0xFF100000u);

    // The splash screen is stored 1024 x 1024; its name shows the top 768 rows.
    ASSERT_NE(background->m_pLogoTexture, nullptr);
    EXPECT_EQ(background->m_pLogoTexture->GetWidth(), 1024);
    EXPECT_EQ(background->m_pLogoTexture->GetHeight(), 1024);
    // 768 of 1024 rows gives a lower V of 768 / 1024 = 0.75, while U runs over the full width.
    ExpectQuadUV(background->m_pBackgroundQuad, 0, {{{0, 0}, {1, 0}, {0, 0.75f}, {1, 0.75f}}});

    // The world asks for the logo of its state every frame: only a change loads, so the frame clock
    // restarts once per logo.
    EXPECT_EQ(background->ShowLogo(0, 1), RESULT_FAIL);
    // The loop starts at 1 because logo 0 is already on show after Load.
    for (uint32_t logo = 1; logo < BACKGROUND_LOGO_COUNT; ++logo)
    {
        SCOPED_TRACE(logo);
        EXPECT_EQ(background->ShowLogo(logo, 0), RESULT_OK);
        // The failure code here means that nothing changed, not that a picture is missing: the
        // same logo stays shown.
        EXPECT_EQ(background->ShowLogo(logo, 0), RESULT_FAIL);
        EXPECT_EQ(background->m_nLogoShown, logo);
        ExpectQuadUV(background->m_pBackgroundQuad, 0, {{{0, 0}, {1, 0}, {0, 0.75f}, {1, 0.75f}}});
    }
    // TearDown calls Release after this, so Release has to accept a background whose logo texture
    // is already gone.
    background->ReleaseLogo();
    EXPECT_EQ(background->m_pLogoTexture, nullptr);
}

TEST_F(BackgroundTest, EachLogoStaysItsTimeAndAPressEndsItOnTheNextFrame)
{
    ASSERT_TRUE(m_World.OpenSample());
    CBackground* background = Make(kSampleKeys);
    ASSERT_EQ(Load(background), RESULT_OK);
    int frames = 0;
    // Counts the calls that answer 0: ninety of them, then the next call answers 1 and sets the
    // timer back to 0. The limit of 1000 keeps a timer that never ends from hanging the test.
    while (background->UpdateLogoTimer() == 0 && frames < 1000)
        ++frames;
    EXPECT_EQ(frames, 90);
    EXPECT_EQ(background->m_fLogoTimer, 0.0f);
    // The last logo's test runs the time too, and keeps answering once it is over.
    frames = 1;
    // The count starts at 1 and so includes the call that ends the loop: 90 calls answering 0 plus
    // one answering 1 make 91.
    while (background->IsLogoTimeOver() == 0 && frames < 200)
        ++frames;
    EXPECT_EQ(frames, 91);
    // Unlike UpdateLogoTimer, this test does not restart the timer when the time is over, so the
    // next line has to clear it by hand.
    EXPECT_EQ(background->IsLogoTimeOver(), 1u);
    background->m_fLogoTimer = 0.0f;

    // SkipLogo answers RESULT_FAIL even though it takes effect. The effect shows in the two timer
    // calls that follow, both over at once although the timer was just cleared.
    EXPECT_EQ(background->SkipLogo(), RESULT_FAIL);
    EXPECT_EQ(background->IsLogoTimeOver(), 1u);
    EXPECT_EQ(background->UpdateLogoTimer(), 1u);
}

TEST_F(BackgroundTest, LogoChainsOfOtherDataAndPlatforms)
{
    // One row per setup: the splash screens go in as files apart from the archive entries, and
    // firstLogo is what m_nLogoShown must hold after Load.
    struct ChainCase
    {
        const char* name;
        const WCHAR (*keys)[BACKGROUND_LOGO_KEY_SIZE];
        std::vector<uint32_t> splashScreens;
        uint32_t platform;
        ResultCode load;
        uint32_t firstLogo;
    };
    // PUBLISHER can be found but NOWHERE cannot. One missing file fails the whole Load, and no
    // logo is shown, not even the one that exists.
    const WCHAR missing[BACKGROUND_LOGO_COUNT][BACKGROUND_LOGO_KEY_SIZE] = {u"", u"PUBLISHER", u"NOWHERE",
                                                                            u""};
    // Logo 0 comes first only in the row with splash screen 1 on platform 1. Screen 2 alone, or
    // both screens on platform 2, leave the chain to start at logo 1.
    const ChainCase cases[] = {
        {"no keys, no splash screen", kNoKeys, {}, 0, RESULT_OK, BACKGROUND_NO_LOGO},
        {"the sample keys", kSampleKeys, {}, 0, RESULT_OK, 1},
        {"splash screen 2 only", kSampleKeys, {2}, 0, RESULT_OK, 1},
        {"splash screens on another platform", kSampleKeys, {1, 2}, 2, RESULT_OK, 1},
        {"splash screen 1 without keys", kNoKeys, {1}, 1, RESULT_OK, 0},
        {"a key whose file is missing", missing, {}, 0, RESULT_FAIL, BACKGROUND_NO_LOGO},
    };
    for (const ChainCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs its own world, because the platform and the files must be set before
        // Load runs.
        CWidgetWorld world;
        world.m_nPlatform = c.platform;
        std::vector<WidgetPicture> files;
        for (uint32_t splash : c.splashScreens)
            files.push_back(SplashScreenPicture(splash));
        ASSERT_TRUE(world.OpenFixture(SamplePictures(), files));
        CBackground background(world.Private());
        background.SetLogoKeys(c.keys);
        EXPECT_EQ(background.Load(), c.load);
        EXPECT_EQ(background.m_nLogoShown, c.firstLogo);
        // TearDown only releases the fixture's background, so this local one is released by hand.
        // Release must succeed after a failed Load too.
        EXPECT_EQ(background.Release(), RESULT_OK);
    }
}

TEST_F(BackgroundTest, TheExtraBackgroundLoadsOncePerNameAndAFailureKeepsTheOldOne)
{
    ASSERT_TRUE(m_World.OpenSample());
    CBackground* background = Make(kNoKeys);
    ASSERT_EQ(Load(background), RESULT_OK);
    ASSERT_EQ(background->Load_ExtraBackground(u"textures/background.png"), RESULT_OK);
    // Keeping the pointer lets the test tell a reload from a reuse: the second call with the same
    // name must leave this very texture in place.
    C3DTexture* first = background->m_pExtraTexture;
    ASSERT_EQ(background->Load_ExtraBackground(u"textures/background.png"), RESULT_OK);
    EXPECT_EQ(background->m_pExtraTexture, first);

    EXPECT_EQ(background->Load_ExtraBackground(u"textures/nowhere.png"), RESULT_FAIL);
    EXPECT_EQ(std::u16string(m_World.Private()->m_szLastError), u"Missing file: textures/nowhere.png");
    // The failed call must touch neither the member nor the quad's texture slot, or the quad would
    // draw with a texture that is no longer held.
    EXPECT_EQ(background->m_pExtraTexture, first);
    EXPECT_EQ(background->m_pBackgroundQuad->GetTexture(BACKGROUND_PART_EXTRA, 0), first);

    ASSERT_EQ(background->Load_ExtraBackground(u"textures/loading_big.png"), RESULT_OK);
    // The width of 256 shows that the new picture replaced the old one, and the next check that
    // the quad's slot followed it.
    EXPECT_EQ(background->m_pExtraTexture->GetWidth(), 256);
    EXPECT_EQ(background->m_pBackgroundQuad->GetTexture(BACKGROUND_PART_EXTRA, 0),
              background->m_pExtraTexture);
}

TEST_F(BackgroundTest, DrawingCallsPaintTheirPartsInTheirColours)
{
    ASSERT_TRUE(m_World.OpenSample());
    CBackground* background = Make(kNoKeys);
    ASSERT_EQ(Load(background), RESULT_OK);
    C3DObject* screen = background->m_pBackgroundQuad;
    C3DObject* loading = background->m_pLoadingQuad;
    struct Draw
    {
        const C3DObject* object;
        uint32_t subset;
        uint32_t colour;
    };
    // Compares the recorded draws in order, then clears the log so that the next call sees only
    // its own draws. Colours are compared for the screen quad alone; the 0 given for the loading
    // quad is never checked.
    auto expectDraws = [&](const std::vector<Draw>& expected)
    {
        const auto draws = m_World.Draws();
        ASSERT_EQ(draws.size(), expected.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i].m_pObject, expected[i].object) << i;
            EXPECT_EQ(draws[i].m_nSubset, expected[i].subset) << i;
            if (expected[i].object == screen)
            {
                EXPECT_EQ(draws[i].m_nColor, expected[i].colour) << i;
            }
        }
        m_World.ClearLog();
    };
    m_World.ClearLog();
    // Without an extra picture the extra part is left out.
    background->Render(true, true, true, true);
    expectDraws({{screen, 3, 0xFF000000}, {loading, 0, 0}, {loading, 1, 0}});
    ASSERT_EQ(background->Load_ExtraBackground(u"textures/background.png"), RESULT_OK);
    m_World.ClearLog();
    background->Render(false, false, false, true);
    expectDraws({{screen, 2, 0xFFFFFFFF}});
    background->RenderAbuse();
    expectDraws({{screen, 1, 0xFF100000}});
    // The argument becomes the alpha byte over black: 0x40 gives 0x40000000.
    background->RenderFade(0x40);
    expectDraws({{screen, 3, 0x40000000}});
    background->RenderLoading();
    expectDraws({{screen, 3, 0xFF000000}, {loading, 1, 0}});
    EXPECT_EQ(background->RenderLogo(), RESULT_OK);
    expectDraws({{screen, 0, 0xFFFFFFFF}});

    // The loading pictures' squares from the built-in settings.
    const C3DVector3 small = loading->GetVertexPosition(0);
    // Vertex 7 is the last corner of the second square (vertices 4 to 7), so half the side is
    // added to the centre: 512 + 128 = 640. Vertex 0 is the first corner of the small one, where
    // half is subtracted: 908 - 64 = 844.
    const C3DVector3 big = loading->GetVertexPosition(7);
    EXPECT_FLOAT_EQ(small.x, 908 - 64);
    EXPECT_FLOAT_EQ(small.y, 652 - 64);
    EXPECT_FLOAT_EQ(big.x, 512 + 128);
    EXPECT_FLOAT_EQ(big.y, 384 + 128);
}

TEST_F(BackgroundTest, LoadingPicturesMirrorAtRandomOnlyWhereAllowed)
{
    ASSERT_TRUE(m_World.OpenSample());
    CBackground* background = Make(kNoKeys);
    ASSERT_EQ(Load(background), RESULT_OK);
    // A fixed seed makes the number of mirrored pictures the same on each run.
    SeedRandom(m_World.Private(), 1234);
    // The built-in settings keep both pictures plain.
    for (int i = 0; i < 8; ++i)
        background->RandomizeLoading();
    ExpectQuadUV(background->m_pLoadingQuad, 0, QUAD_UV_PLAIN);
    ExpectQuadUV(background->m_pLoadingQuad, 4, QUAD_UV_PLAIN);

    // Only the big picture may mirror now, so the first quad has to stay plain through all 32
    // rounds.
    background->m_bRandomBig = 1;
    int mirrored = 0;
    for (int i = 0; i < 32; ++i)
    {
        background->RandomizeLoading();
        ExpectQuadUV(background->m_pLoadingQuad, 0, QUAD_UV_PLAIN);
        // U of 1 at the big quad's first corner tells a mirrored picture; the next line then
        // checks all four corners against that answer.
        const bool flipped = background->m_pLoadingQuad->GetVertexUV(4).x == 1.0f;
        ExpectQuadUV(background->m_pLoadingQuad, 4, flipped ? QUAD_UV_MIRRORED : QUAD_UV_PLAIN);
        mirrored += flipped ? 1 : 0;
    }
    // An even chance would give about 16 of 32. The wide limits ask only that both forms turn up
    // often.
    EXPECT_GT(mirrored, 4);
    EXPECT_LT(mirrored, 28);
}

TEST(ShownSize, TheSizeThatEndsAPictureName)
{
    // A width of -1 marks a name without a usable size. A zero side, a missing side, or a size not
    // set off by a dot or underscore, as in a60x768, does not count.
    const struct
    {
        const WCHAR* name;
        int32_t width, height;
    } cases[] = {
        {u"textures.Desktop/logo_publisher.1024x768.jpg", 1024, 768},
        {u"splashscreen_1_1024x768.jpg", 1024, 768},
        {u"logo.windows.128x128.png", 128, 128},
        {u"menubar.60x768.png", 60, 768},
        {u"menubar.png", -1, -1},
        {u"menubar", -1, -1},
        {u"x768.png", -1, -1},
        {u"a.0x768.png", -1, -1},
        {u"a.60x.png", -1, -1},
        {u"a60x768.png", -1, -1},
        {u"", -1, -1},
    };
    for (const auto& c : cases)
    {
        // Starting from 0 proves that a failed parse writes -1 to both outputs instead of leaving
        // them alone.
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_EQ(ParseShownSize(c.name, &w, &h), c.width > 0);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}
} // namespace
