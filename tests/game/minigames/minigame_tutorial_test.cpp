// The tutorial pages of the mini-games that draw their own texts: the hint-reward page of every kind
// and the shoot's kind pages, on the recording 3D module with a font that records what it draws.
#include "engine3d/object.h"
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/match3.h"
#include "game/minigames/shoot_level.h"
#include "game/minigames/sliding.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "present/strings_manager.h"
#include "tests/game/minigames/minigame_show_world.h"
#include "tests/game/minigames/sliding_puzzle.h"
#include "tests/game/widgets/widget_toolbar_fixture.h"
#include "tests/present/element_world.h"
#include "tools/file_writers/minigame_jigsaw_writer.h"
#include "tools/file_writers/minigame_record_writer.h"
#include "tools/file_writers/minigame_shoot_writer.h"
#include "tools/sample_content/minigame_sample_a.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t kTextColour = 0xFF102030u;
constexpr float kTextWidth = 24.0f;
constexpr uint16_t kTextFlags = 12;

// The game strings of the pages.
const char16_t* const kStrings[] = {
    u"Catch them all.#Win %d hints (you can hold %d).",
    u"A shape: +%d.#Let it go: -%d.#Never drawn.",
    u"A star: +%d.",
};
enum : int32_t
{
    kRulesText,
    kTwoPartText,
    kOnePartText
};

class MiniGameTutorialTest : public MiniGameShowWorldTest
{
protected:
    MiniGameTutorialTest()
        : m_font(m_world.m_pPrivate), m_strings(m_world.m_pPrivate), m_popup(m_world.m_pPrivate)
    {
        for (const char16_t* text : kStrings)
        {
            m_strings.m_aOffsets.push_back(static_cast<uint32_t>(m_strings.m_aText.size()));
            m_strings.m_aText.insert(m_strings.m_aText.end(), text,
                                     text + std::char_traits<char16_t>::length(text));
            m_strings.m_aText.push_back(0);
        }
        m_strings.m_nStringCount = static_cast<uint32_t>(m_strings.m_aOffsets.size());
        m_world.m_pStringsManager = &m_strings;
        m_world.m_pFont = &m_font;
        m_world.m_GameTextStyle = {kTextWidth, 30.0f, kTextColour};
        m_pData->m_nTextFlags = kTextFlags;
        const float size[2] = {30.0f, 30.0f};
        EXPECT_EQ(m_popup.Create(size), RESULT_OK);
        m_world.m_pPopupTuto = &m_popup;
        m_hint.m_nMaxCount = 20;
        m_world.m_pHint = &m_hint;
        // The text pages 14 (jigsaw), 24 (shoot), 38 (match-three) and 31 (sliding puzzle) read entries
        // 18, 28, 40 and 35.
        for (const uint32_t entry : {18, 28, 40, 35})
            m_pData->m_anTutorial[entry] = kRulesText;
    }
    ~MiniGameTutorialTest() override
    {
        m_popup.Release();
        m_world.m_pPopupTuto = nullptr;
        m_world.m_pHint = nullptr;
        m_world.m_pFont = nullptr;
        m_world.m_pStringsManager = nullptr;
    }

    // The page's text set as the world does on a page change, then the page drawn.
    std::vector<MeasuringFont::Drawn> DrawPage(CLevel* level, uint32_t page)
    {
        m_pData->m_nTutorialPage = page;
        level->SetTutorialPageText();
        m_font.m_aDrawn.clear();
        m_pEngine->m_Log.Clear();
        level->RenderTutorial();
        return m_font.m_aDrawn;
    }

    MeasuringFont m_font;
    CStringsManager m_strings;
    CPopupText m_popup;
    CHint m_hint{m_world.m_pPrivate};
};

struct DrawnText
{
    std::u16string text;
    float y;
};

void ExpectTexts(const std::vector<MeasuringFont::Drawn>& drawn, const std::vector<DrawnText>& expected)
{
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_EQ(drawn[i].m_szText, expected[i].text) << i;
        EXPECT_FLOAT_EQ(drawn[i].m_vPosition.x, 0.0f) << i;
        EXPECT_FLOAT_EQ(drawn[i].m_vPosition.y, expected[i].y) << i;
        EXPECT_EQ(drawn[i].m_nFlags, kTextFlags) << i;
        EXPECT_EQ(drawn[i].m_nColor, kTextColour) << i;
        EXPECT_FLOAT_EQ(drawn[i].m_fScaleX, kTextWidth) << i;
    }
}

TEST_F(MiniGameTutorialTest, TheHintRewardPageDrawsThePopupTextAloneAtTheOrigin)
{
    // With a reward the page break becomes a line break; without one the text ends there.
    struct Case
    {
        uint16_t reward;
        std::u16string text;
    };
    const Case cases[] = {{3, u"Catch them all.\nWin 3 hints (you can hold 20)."}, {0, u"Catch them all."}};
    for (const Case& c : cases)
    {
        JigsawTailInput jigsaw;
        jigsaw.params.resize(1);
        jigsaw.params[0].hintReward = c.reward;
        CJigsaw* puzzle = Add<CJigsaw>(BuildLevelRecord(LevelRecord(2, 11)) + BuildJigsawTail(jigsaw));
        ExpectTexts(DrawPage(puzzle, 14), {{c.text, 0.0f}});

        ShootTailInput shoot;
        shoot.params.resize(1);
        shoot.params[0].hintReward = c.reward;
        CShoot* gallery = Add<CShoot>(BuildLevelRecord(LevelRecord(2, 11)) + BuildShootTail(shoot));
        ExpectTexts(DrawPage(gallery, 24), {{c.text, 0.0f}});
    }
    // The board kinds read their board from the scene model.
    const float boardRect[4] = {200.0f, 100.0f, 600.0f, 500.0f};
    UseModel(MiniGameBoardModel(boardRect, "", ""));
    for (const Case& c : cases)
    {
        Match3ParamInput match3;
        match3.hintReward = c.reward;
        CMatch3* gems = Add<CMatch3>(BuildLevelRecord(LevelRecord(2, 11)) + BuildMatch3LevelTail(0, 1, 0, 0) +
                                     BuildMatch3ParamTail(match3));
        ExpectTexts(DrawPage(gems, 38), {{c.text, 0.0f}});

        SlidingParamInput sliding = SmallSlidingPuzzle();
        sliding.hintReward = c.reward;
        CSliding* tiles = Add<CSliding>(BuildLevelRecord(LevelRecord(2, 11)) + BuildSlidingLevelTail(0, 1) +
                                        BuildSlidingParamTail(sliding));
        ExpectTexts(DrawPage(tiles, 31), {{c.text, 0.0f}});
    }
}

// A background and two targets; kinds of every text and escape case, each picturing target 1.
class ShootKindPagesTest : public MiniGameTutorialTest
{
protected:
    void SetUp() override
    {
        UseModel(QuadModel({{0.0f, 0.0f, 1024.0f, 768.0f, 0.0f, ""},
                            {100.0f, 100.0f, 180.0f, 180.0f, 0.0f, ""},
                            {300.0f, 100.0f, 380.0f, 180.0f, 0.0f, ""}}));
        LevelRecordInput record = LevelRecord(3, 11);
        record.element.parts[1].objectKind = record.element.parts[2].objectKind = 13;
        ShootTailInput tail;
        tail.targets = {{1, 1, {100.0f, 100.0f, 0.0f}}, {2, 1, {340.0f, 140.0f, 5.0f}}};
        ShootParamInput param;
        const int32_t texts[][2] = {{kTwoPartText, -2}, {kTwoPartText, 0}, {kOnePartText, -1}, {-1, -3}};
        for (const auto& text : texts)
        {
            ShootKindInput kind;
            kind.hitScore = 5;
            kind.escapeScore = text[1];
            kind.tutorialText = text[0];
            kind.tutorialTarget = 1;
            param.kinds.push_back(kind);
        }
        param.targetKinds = {0, 1};
        tail.params = {param};
        m_pShoot = Add<CShoot>(BuildLevelRecord(record) + BuildShootTail(tail));
        ASSERT_EQ(m_pShoot->Activate(LEVEL_STATE_NOT_STARTED), RESULT_OK);
        ASSERT_EQ(m_pShoot->Show(), RESULT_OK);
        // A camera moved and scaled: the page keeps its scale and places the target itself.
        m_pData->m_mCamera[0] = m_pData->m_mCamera[5] = 0.5f;
        m_pData->m_mCamera[12] = 40.0f;
        m_pData->m_mCamera[13] = 30.0f;
    }
    void TearDown() override { m_pShoot->Hide(); }

    CShoot* m_pShoot = nullptr;
};

TEST_F(ShootKindPagesTest, AKindPageShowsItsTargetAndItsHitAndEscapeTexts)
{
    // Page 30 + k: the k-th kind with a text, which is formatted with its hit and escape scores.
    struct Case
    {
        uint32_t page;
        std::vector<DrawnText> texts;
    };
    const Case cases[] = {
        {30, {{u"A shape: +5.", 0.075f * 768}, {u"Let it go: -2.", 0.225f * 768}}},
        // Escaping costs nothing: the hit text alone, lower.
        {31, {{u"A shape: +5.", 0.15f * 768}}},
        // No second part to draw.
        {32, {{u"A star: +5.", 0.075f * 768}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        ExpectTexts(DrawPage(m_pShoot, c.page), c.texts);
        const std::vector<C3DRecordEvent> draws = m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].m_pObject, m_pShoot->m_pSceneObject);
        EXPECT_EQ(draws[0].m_nSubset, 2u);
        EXPECT_EQ(draws[0].m_nColor, 0xFFFFFFFFu);
        // The camera's scale, the target's home moved to the top middle of the screen.
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[0], 0.5f);
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[5], 0.5f);
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], 512.0f - 340.0f);
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[13], 192.0f - 140.0f);
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[14], -5.0f);
    }
}

TEST_F(ShootKindPagesTest, ThePagesAroundTheKindsDrawNoTarget)
{
    // The closing page after the kinds shows the pop-up; the rules page only its own text.
    for (uint32_t page : {24u, 33u})
    {
        DrawPage(m_pShoot, page);
        EXPECT_EQ(m_pEngine->m_Log.Count(C3DRecordKind::DrawSubset), 0u) << page;
    }
    EXPECT_EQ(m_pShoot->m_nTutorialKind, 4);
}
} // namespace
