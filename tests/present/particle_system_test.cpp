// The particle system on the recording 3D module: its sprite object, the textures its enable mask loads
// from the archive, adding effects under the mask, ending, removing and drawing them by kind.
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "tests/present/particle_fixture.h"
#include "tests/present/particle_quad_batch.h"
#include "tools/engine3d_recording/object_recording.h"

#include <cmath>

namespace
{
const float kOrigin[3] = {0.0f, 0.0f, 0.0f};

// Draws nothing; counts its calls.
int g_nTextDraws = 0;
// Stands in for the text callback in these tests. The count is global to the file, so a test that
// compares it sets it to 0 first; the tests that only need text to be accepted leave it alone.
ResultCode CountText(const float*, uint32_t, const float*, uint32_t, const WCHAR*, void*)
{
    ++g_nTextDraws;
    return RESULT_OK;
}

// The expected numbers mirror the fixture's sprite records: quad k is k + 1 units wide and shows
// cell k modulo 5, except the last record. A change to those records has to be matched here.
TEST_F(ParticleTest, LoadMakesTwentySpriteQuadsFromTheRecords)
{
    // The sprite object is built by the load and does not exist before it, so the cast below has
    // to come after.
    LoadSystem();
    auto* sprites = dynamic_cast<C3DObjectRecording*>(m_pSystem->m_pSprites);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetFormat(), 0x28010u);
    EXPECT_EQ(sprites->GetRenderFlags(), 0x20C29u);
    ASSERT_EQ(sprites->GetSubsetCount(), 20u);
    ASSERT_EQ(sprites->GetVertexCount(), 80u);
    EXPECT_EQ(sprites->m_nRecordStatesCount, 1u);
    // Load must end with the vertex lock given back.
    EXPECT_FALSE(sprites->m_bLocked);

    // u from, u to, v from, v to of cells 0 to 4.
    const float cells[5][4] = {
        {0, 1, 0, 1}, {0, 0.5f, 0, 0.5f}, {0.5f, 1, 0, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}};
    // Quad 6, for example, has s = 3.5 and cell 1, so it runs from -3.5 to 3.5 on both axes and
    // shows u 0 to 0.5 and v 0 to 0.5.
    for (uint32_t k = 0; k < 20; ++k)
    {
        SCOPED_TRACE("sprite " + std::to_string(k));
        ExpectQuadBatch(sprites, k);

        const auto& v = sprites->m_aVertices;
        // By the pattern this quad would show cell 4, but its record names a cell outside 0 to 4.
        // Such a record must leave the quad unfilled and still let the load succeed.
        if (k == 19)
        {
            // Cell 7: the quad keeps the vertices it was created with.
            for (uint32_t i = 0; i < 4; ++i)
                EXPECT_EQ(v[4 * k + i].m_vPosition[0], 0.0f);
            continue;
        }
        // Half the side, because a quad is centred on its own origin and the effect's matrix moves
        // it into place.
        const float s = (k + 1) / 2.0f;
        const float* c = cells[k % 5];
        // The corners go in strip order: low y left, low y right, high y left, high y right. v
        // grows with y, so cells 1 and 2 are the row with the lower y.
        const float expected[4][4] = {
            {-s, -s, c[0], c[2]}, {s, -s, c[1], c[2]}, {-s, s, c[0], c[3]}, {s, s, c[1], c[3]}};
        for (uint32_t i = 0; i < 4; ++i)
        {
            const C3DRecordingVertex& vertex = v[4 * k + i];
            EXPECT_EQ(vertex.m_vPosition[0], expected[i][0]);
            EXPECT_EQ(vertex.m_vPosition[1], expected[i][1]);
            EXPECT_EQ(vertex.m_vPosition[2], 0.0f);
            EXPECT_EQ(vertex.m_vUV[0], expected[i][2]);
            EXPECT_EQ(vertex.m_vUV[1], expected[i][3]);
            EXPECT_EQ(vertex.m_nDiffuse, 0xFFFFFFFFu);
        }
    }
}

// A texture loads when at least one bit that asks for it is set: 0x2 or 0x8 for the star, 0x4 for
// the pulse, 0x1 for the firework. Bit 0x10 asks for none. The mask 0xE is 0x2 + 0x4 + 0x8, which
// gives star and pulse but no firework.
TEST_F(ParticleTest, TheEnableMaskSaysWhichTexturesLoad)
{
    const struct
    {
        uint32_t m_nMask;
        uint32_t m_anPixels[3]; // firework, star, pulse; 0 not loaded
    } cases[] = {
        {0xE, {0, kStarPixel, kPulsePixel}}, // the game's mask
        {0x8, {0, kStarPixel, 0}},
        {0x2, {0, kStarPixel, 0}},
        {0x4, {0, 0, kPulsePixel}},
        {0x1, {kFireworkPixel, 0, 0}},
        {0x10, {0, 0, 0}},
        {0xFFFFFFFF, {kFireworkPixel, kStarPixel, kPulsePixel}},
    };
    // One system goes through each mask in turn, so Release has to empty it completely; a texture
    // left from one case would show up as a wrong pixel in the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE("mask " + std::to_string(c.m_nMask));
        m_pSystem->SetEnableMask(c.m_nMask);
        ASSERT_EQ(m_pSystem->Load(m_aSprites), RESULT_OK);
        for (uint32_t i = 0; i < 3; ++i)
        {
            C3DTexture* texture = m_pSystem->m_apTextures[i];
            // A slot without a texture counts as 0, so one comparison covers both a texture that
            // should be absent and one that loaded from the wrong file.
            EXPECT_EQ(texture != nullptr ? texture->GetPixel(0, 0) : 0u, c.m_anPixels[i]) << "texture " << i;
            if (texture != nullptr)
            {
                EXPECT_EQ(texture->GetFormat(), 0xD2u);
            }
        }
        m_pSystem->Release();
        EXPECT_EQ(m_pEngine->m_Counters.m_nObjects, 0);
        EXPECT_EQ(m_pEngine->m_Counters.m_nTextures, 0);
        for (C3DTexture* texture : m_pSystem->m_apTextures)
            EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(m_pSystem->m_pSprites, nullptr);
    }
    // Leaving a texture out because of the mask is no error, so it must not reach the log.
    EXPECT_TRUE(LogCapture::Lines().empty());
}

// The second case gives no file name at all, which makes the system fall back to its default, and
// its mask 0x1 keeps the star and pulse out of the result.
TEST_F(ParticleTest, ATextureThatDoesNotLoadFailsTheLoad)
{
    // A missing entry, and the firework's default name, which has no folder and so no extension: the entry
    // is there but cannot be read.
    const struct
    {
        const char* m_szSettings;
        uint32_t m_nMask;
        const char16_t* m_szName;
        const char16_t* m_szError;
    } cases[] = {
        {"[PARTICULES]\r\nSTAR_TEXTURE_FILE_NAME = textures/gone.png\r\n", 0xE, u"textures/gone.png",
         u"Missing file: "},
        {"[PARTICULES]\r\n", 0x1, u"firework.png", u"Cannot read file: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szSettings);
        // The captured lines outlast a loop pass, so without this the count of one below would
        // include the previous case's line.
        LogCapture::Lines().clear();
        // The settings and the mask have to be in place before Load, which takes the file names
        // from the one and the choice of textures from the other.
        UseSettings(c.m_szSettings);
        m_pSystem->SetEnableMask(c.m_nMask);
        EXPECT_EQ(m_pSystem->Load(m_aSprites), RESULT_FAIL);
        ASSERT_EQ(LogCapture::Lines().size(), 1u);
        EXPECT_TRUE(LogCapture::Lines()[0].m_bEnabled);
        // Only the quoted name is looked for, so the rest of the log line can change without
        // breaking the test.
        EXPECT_NE(LogCapture::Lines()[0].m_szLine.find(u"(\"" + std::u16string(c.m_szName) + u"\")"),
                  std::u16string::npos);
        EXPECT_EQ(std::u16string(m_pPrivate->m_szLastError), c.m_szError + std::u16string(c.m_szName));
        // What was made stays for Release.
        EXPECT_NE(m_pSystem->m_pSprites, nullptr);
        // Release has to cope with a load that stopped half way: the sprite object exists, but not
        // every texture asked for.
        m_pSystem->Release();
        EXPECT_EQ(m_pEngine->m_Counters.m_nObjects, 0);
        EXPECT_EQ(m_pEngine->m_Counters.m_nTextures, 0);
    }
}

// The mask 0xE lacks 0x1 and 0x10, the bits of pulse and text, so those two are refused while
// blink, spin and spark go through.
TEST_F(ParticleTest, AddOperationsNeedTheirKindsBit)
{
    LoadSystem(0xE);
    m_pSystem->SetTextCallback(CountText);
    EXPECT_NE(m_pSystem->AddBlink(kOrigin, 2, 0, 0, 1.0f, 0, 0xFFFFFFFF, nullptr), nullptr);
    EXPECT_NE(m_pSystem->AddSpin(kOrigin, 1, 0, 0, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
    const float velocity[3] = {1, 0, 0};
    EXPECT_NE(m_pSystem->AddSpark(kOrigin, 1, 0, 0, velocity, 0.0f, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
    // Texture 1 is the star, which this mask does load, so the refusal comes from the kind's bit
    // and not from a missing texture.
    EXPECT_EQ(m_pSystem->AddPulse(kOrigin, 1, 0, 0, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
    // The text callback is set above, which leaves the mask as the reason for this refusal.
    EXPECT_EQ(m_pSystem->AddText(kOrigin, u"x", 1, 8, 8, 0, 1.0f, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(Effects().size(), 3u);
    const uint32_t kinds[] = {PARTICULE_BLINK, PARTICULE_SPIN, PARTICULE_SPARK};
    // The list keeps the effects in the order they were added, with no gaps for the refused ones.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Effects()[i]->GetKind(), kinds[i]);
}

// Valid textures are 0 to 2 and valid sprites 0 to 19. The refused values are the first one past
// each end and the largest 32-bit number; the accepted pair at the end, 2 and 19, is the last
// valid one.
TEST_F(ParticleTest, EffectsOfTexturesOrSpritesTheSystemHasNotAreRefused)
{
    LoadSystem();
    EXPECT_EQ(m_pSystem->AddSpin(kOrigin, 3, 0, 0, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
    EXPECT_EQ(m_pSystem->AddPulse(kOrigin, 0, 20, 0, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
    EXPECT_EQ(m_pSystem->AddBlink(kOrigin, 0xFFFFFFFF, 0, 0, 1.0f, 0, 0xFFFFFFFF, nullptr), nullptr);
    EXPECT_TRUE(Effects().empty());
    EXPECT_NE(m_pSystem->AddSpin(kOrigin, 2, 19, 0, 1.0f, 0xFFFFFFFF, nullptr), nullptr);
}

// Adding an effect already moves it one step of 1/30 s, about 0.033 s. A life of 0.02 s is over
// within that step, so the effect is dropped and the caller gets null. A blink starts over instead
// and stays in the list.
TEST_F(ParticleTest, EffectsShorterThanAStepEndInsideAddButABlinkWraps)
{
    LoadSystem();
    // Text needs a callback here, so that its null result can be put down to the short life.
    m_pSystem->SetTextCallback(CountText);
    const float velocity[3] = {0, 0, 0};
    EXPECT_EQ(m_pSystem->AddPulse(kOrigin, 0, 0, 0, 0.02f, 0xFFFFFFFF, nullptr), nullptr);
    EXPECT_EQ(m_pSystem->AddSpin(kOrigin, 0, 0, 0, 0.02f, 0xFFFFFFFF, nullptr), nullptr);
    EXPECT_EQ(m_pSystem->AddSpark(kOrigin, 0, 0, 0, velocity, 0, 0.02f, 0xFFFFFFFF, nullptr), nullptr);
    EXPECT_EQ(m_pSystem->AddText(kOrigin, u"x", 1, 8, 8, 0, 0.02f, 0xFFFFFFFF), nullptr);
    EXPECT_TRUE(Effects().empty());
    EXPECT_NE(m_pSystem->AddBlink(kOrigin, 0, 0, 0, 0.02f, 0, 0xFFFFFFFF, nullptr), nullptr);
    // A blink of no duration stays at its start instead of dividing by zero.
    CParticuleEffect* still = m_pSystem->AddBlink(kOrigin, 0, 1, 3, 0.0f, 0, 0xFFFFFFFF, nullptr);
    ASSERT_NE(still, nullptr);
    Frames(3);
    EXPECT_EQ(Effects().size(), 2u);
    // The cast is valid because the pointer came from AddBlink, and the effect is still in the
    // list, as the count of two shows.
    EXPECT_EQ(static_cast<CParticuleEffectBlink*>(still)->m_fAlpha, 0.0f);
}

// The step taken inside the add counts towards an effect's life, so n frames make n + 1 steps.
TEST_F(ParticleTest, UpdateDeletesEffectsWhoseTimeIsUp)
{
    LoadSystem();
    CParticuleEffect* longer = m_pSystem->AddSpin(kOrigin, 0, 0, 0, 1.0f, 0xFFFFFFFF, nullptr);
    m_pSystem->AddSpin(kOrigin, 0, 0, 0, 0.5f, 0xFFFFFFFF, nullptr);
    // 14 steps of 1/30 s in all: both live; 16: the half-second one has gone.
    Frames(13);
    EXPECT_EQ(Effects().size(), 2u);
    // Step 15 would fall on 0.5 s itself, where rounding could decide the outcome, so the test
    // looks at step 14 (0.467 s) and step 16 (0.533 s).
    Frames(2);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0], longer);
    // That makes 32 steps, or 1.067 s, past the longer effect's one second.
    Frames(16);
    EXPECT_TRUE(Effects().empty());
}

// Each sprite effect uses a different sprite, 0 to 4, and sprite k is subset k, so the subsets
// drawn tell which effects were drawn and in what order. Text has no subset and is followed
// through the callback's count.
TEST_F(ParticleTest, KindMasksSelectWhatIsDrawnAndRemoved)
{
    LoadSystem();
    g_nTextDraws = 0;
    m_pSystem->SetTextCallback(CountText);
    const float velocity[3] = {0, 0, 0};
    m_pSystem->AddPulse(kOrigin, 0, 0, 0, 5.0f, 0xFFFFFFFF, nullptr);
    m_pSystem->AddSpin(kOrigin, 1, 1, 0, 5.0f, 0xFFFFFFFF, nullptr);
    m_pSystem->AddBlink(kOrigin, 2, 2, 0, 5.0f, 0, 0xFFFFFFFF, nullptr);
    m_pSystem->AddSpark(kOrigin, 1, 3, 0, velocity, 0, 5.0f, 0xFFFFFFFF, nullptr);
    m_pSystem->AddSpin(kOrigin, 1, 4, 0, 5.0f, 0xFFFFFFFF, nullptr);
    m_pSystem->AddText(kOrigin, u"x", 1, 8, 8, 0, 5.0f, 0xFFFFFFFF);

    const auto subsetsDrawn = [this](uint32_t kinds)
    {
        // The log keeps growing between draws; clearing it leaves just this call's subsets.
        m_pEngine->m_Log.Clear();
        m_pSystem->RenderKinds(kinds);
        std::vector<uint32_t> subsets;
        for (const C3DRecordEvent& e : m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset))
            subsets.push_back(e.m_nSubset);
        return subsets;
    };
    // This is every bit but 0x4, so the blink on sprite 2 is skipped while the text is drawn once.
    EXPECT_EQ(subsetsDrawn(0xFFFFFFFB), (std::vector<uint32_t>{0, 1, 3, 4}));
    EXPECT_EQ(g_nTextDraws, 1);
    EXPECT_EQ(subsetsDrawn(0x4), (std::vector<uint32_t>{2}));
    // Spin and spark without the text bit: the callback's count must stay at 1.
    EXPECT_EQ(subsetsDrawn(0x2 | 0x8), (std::vector<uint32_t>{1, 3, 4}));
    EXPECT_EQ(g_nTextDraws, 1);

    // Both spins go, sprites 1 and 4, and the remaining effects keep their order. The draw that
    // follows includes the text and brings its count to 2.
    m_pSystem->RemoveKinds(0x2);
    EXPECT_EQ(subsetsDrawn(0xFFFFFFFF), (std::vector<uint32_t>{0, 2, 3}));
    // Spark and text go together, so the next draw with a full mask leaves the text count at 2.
    m_pSystem->RemoveKinds(0x8 | 0x10);
    EXPECT_EQ(subsetsDrawn(0xFFFFFFFF), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(g_nTextDraws, 2);
    m_pSystem->Clear();
    EXPECT_TRUE(Effects().empty());
}

// Callers may hold a pointer longer than its effect lives. Moving and removing therefore have to
// look for the pointer in the list before using it, and ignore one that is not there.
TEST_F(ParticleTest, OnlyListedEffectsAreMovedOrRemoved)
{
    LoadSystem();
    // A life of 0.05 s outlasts the step inside the add, so a real pointer comes back; two more
    // frames reach 0.1 s and the system deletes the effect.
    CParticuleEffect* ended = m_pSystem->AddSpin(kOrigin, 0, 0, 0, 0.05f, 0xFFFFFFFF, nullptr);
    CParticuleEffect* live = m_pSystem->AddSpin(kOrigin, 0, 1, 0, 5.0f, 0xFFFFFFFF, nullptr);
    ASSERT_NE(ended, nullptr);
    Frames(2);
    ASSERT_EQ(Effects(), std::vector<CParticuleEffect*>{live});

    // The ended effect's pointer is stale: nothing is written through it.
    const float moved[3] = {40.0f, 30.0f, 0.0f};
    m_pSystem->SetEffectPosition(ended, moved);
    m_pSystem->RemoveEffect(ended);
    m_pSystem->SetEffectPosition(live, moved);
    const std::vector<C3DRecordEvent> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Elements 12 and 13 of the matrix are the x and y of the translation, which is where the new
    // position must show.
    EXPECT_EQ(draws[0].m_mMatrix[12], 40.0f);
    EXPECT_EQ(draws[0].m_mMatrix[13], 30.0f);

    m_pSystem->RemoveEffect(live);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ParticleTest, ReleaseGivesTheEffectsObjectAndTexturesBack)
{
    // The count is taken before the load, so the test compares differences and does not depend on
    // what the engine holds by itself.
    const int textures = m_pEngine->m_Counters.m_nTextures;
    LoadSystem();
    EXPECT_EQ(m_pEngine->m_Counters.m_nTextures, textures + 3);
    m_pSystem->SetTextCallback(CountText);
    m_pSystem->AddText(kOrigin, u"copied", 1, 8, 8, 0, 5.0f, 0xFFFFFFFF);
    m_pSystem->AddSpin(kOrigin, 1, 0, 0, 5.0f, 0xFFFFFFFF, nullptr);
    // Drawing first makes the release harder: the star texture is then bound to the sprite object
    // as well as held by the system, and the counts must still return to their start.
    m_pSystem->Render(); // the sprite object shows the star texture now
    EXPECT_EQ(m_pSystem->Release(), RESULT_OK);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(m_pEngine->m_Counters.m_nObjects, 0);
    EXPECT_EQ(m_pEngine->m_Counters.m_nTextures, textures);
    // A second Release finds nothing to give back.
    EXPECT_EQ(m_pSystem->Release(), RESULT_OK);
}
} // namespace
