// The toolbar's object list: grouping by kind, the fit test that paces the search, removal with and
// without its animation, the ticker and drag of a too-wide entry, and the list in the profile.
#include "core/stream_memory.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/game/string_stream.h"
#include "tests/game/widgets/widget_toolbar_fixture.h"

#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kKey = 0, kLamp = 1, kLong = 2, kTicker = 3, kWide = 4;

class ToolbarListTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        m_pFace->SetStrings(
            {u"Key", u"Lamp", std::u16string(48, u'l'), std::u16string(100, u't'), std::u16string(45, u'w')});
        LoadToolbar();
    }
    std::vector<std::u16string> DrawnTexts()
    {
        m_pFace->m_Font.m_aDrawn.clear();
        m_pToolbar->RenderItems();
        std::vector<std::u16string> texts;
        for (const auto& drawn : m_pFace->m_Font.m_aDrawn)
            texts.push_back(drawn.m_szText);
        return texts;
    }
};

TEST_F(ToolbarListTest, OneKindAddedThreeTimesIsOneEntryWithItsCount)
{
    m_pToolbar->AddItem(kKey, 0, 1, 10.0f, 20.0f, false);
    m_pToolbar->AddItem(kKey, 0, 2, 30.0f, 5.0f, false);
    m_pToolbar->AddItem(kKey, 0, 3, 20.0f, 10.0f, false);
    m_pToolbar->AddItem(kLamp, 0, 4, 8.0f, 8.0f, false);
    ASSERT_EQ(m_pToolbar->m_aItems.size(), 2u);
    // Only new entries count, so that a save writes as many entries as it announces.
    EXPECT_EQ(m_pToolbar->m_nItemCount, 2u);
    EXPECT_EQ(m_pToolbar->GetTotalCount(), 4u);
    const ToolbarItem& key = *Item(kKey);
    EXPECT_EQ(key.m_nCount, 3u);
    EXPECT_EQ(key.m_nObjectIndex, 1u);
    EXPECT_EQ(key.m_fPictureWidth, 30.0f);
    EXPECT_EQ(key.m_fPictureHeight, 20.0f);
    EXPECT_EQ(key.m_fTextWidth, 70.0f); // "3 x Key"
    m_pToolbar->Update();
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"3 x Key", u"Lamp"}));

    EXPECT_FALSE(m_pToolbar->RemoveItem(kKey, 0, 1, true));
    EXPECT_EQ(DrawnTexts()[0], u"2 x Key");
    // The prefix goes with the last but one; the entries behind slide by the width it loses.
    EXPECT_FALSE(m_pToolbar->RemoveItem(kKey, 0, 2, true));
    EXPECT_EQ(Item(kKey)->m_fTextWidth, 30.0f);
    EXPECT_EQ(Item(kKey)->m_fWidthChange, 40.0f);
    EXPECT_EQ(Item(kKey)->m_fProgress, 1.0f);
    m_pToolbar->Update();
    const float slide = 40.0f * (1.0f - 0.075f);
    EXPECT_FLOAT_EQ(Item(kKey)->m_fOffsetX, -slide);
    EXPECT_FLOAT_EQ(Item(kLamp)->m_fOffsetX, -slide);
    m_pFace->m_Font.m_aDrawn.clear();
    m_pToolbar->RenderItems();
    ASSERT_EQ(m_pFace->m_Font.m_aDrawn.size(), 2u);
    // Lamp starts after Key's new width and the gap, moved back by what Key still has to slide.
    EXPECT_FLOAT_EQ(m_pFace->m_Font.m_aDrawn[1].m_vPosition.x, 60.0f + 20.0f + 30.0f + 40.0f + 20.0f + slide);
    Frames(20);
    EXPECT_EQ(Item(kLamp)->m_fOffsetX, 0.0f);
}

struct RemovalCase
{
    const char* m_szName;
    uint32_t m_nMode;
    uint8_t m_bAnimateFlag;
    bool m_bAnimate;
    uint32_t m_nOthers; // entries beside the removed one
    bool m_bAnswer;
    uint32_t m_nEntriesLeft;
    uint32_t m_nState; // of the removed entry while it stays
};

TEST_F(ToolbarListTest, RemovingTheLastObjectOfAKind)
{
    const RemovalCase cases[] = {
        {"only entry, text mode: its fade starts and the list counts as empty", 0, 1, true, 0, true, 1, 2},
        {"only entry, picture mode: no colour phase", 1, 1, true, 0, true, 1, 3},
        {"one of two, animated", 0, 1, true, 1, false, 2, 2},
        {"one of two, picture mode", 1, 1, true, 1, false, 2, 3},
        {"not animated: gone at once", 0, 1, false, 1, false, 1, 0},
        {"not animated, the only one: the list became empty", 0, 1, false, 0, true, 0, 0},
        {"animation switched off, one of two", 0, 0, true, 1, false, 2, 2},
        {"animation switched off, the only one: gone at once", 0, 0, true, 0, true, 0, 0},
    };
    for (const RemovalCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        m_pToolbar->ClearItems();
        m_pToolbar->ApplyDisplayMode(c.m_nMode);
        m_pToolbar->m_bAnimateRemoval = c.m_bAnimateFlag;
        m_pToolbar->AddItem(kKey, 0, 0, 20.0f, 20.0f, false);
        if (c.m_nOthers > 0)
            m_pToolbar->AddItem(kLamp, 0, 1, 20.0f, 20.0f, false);
        EXPECT_EQ(m_pToolbar->RemoveItem(kKey, 0, 0, c.m_bAnimate), c.m_bAnswer);
        EXPECT_EQ(m_pToolbar->m_aItems.size(), c.m_nEntriesLeft);
        EXPECT_EQ(m_pToolbar->m_nItemCount, c.m_nEntriesLeft);
        if (ToolbarItem* removed = Item(kKey))
        {
            EXPECT_EQ(removed->m_nState, c.m_nState);
            // The update deletes it once it has faded out.
            Frames(80);
            EXPECT_EQ(Item(kKey), nullptr);
            EXPECT_EQ(m_pToolbar->m_aItems.size(), c.m_nOthers);
            EXPECT_EQ(m_pToolbar->m_nLiveCount, c.m_nOthers);
        }
    }
}

TEST_F(ToolbarListTest, RemovingAnAbsentKindAnswersFalseAndResetsTheScroll)
{
    m_pToolbar->AddItem(kKey, 0, 0, 20.0f, 20.0f, false);
    m_pToolbar->m_fScrollOffset = -12.0f;
    m_pToolbar->m_nTickerPhase = TOOLBAR_SCROLL_TO_END;
    EXPECT_FALSE(m_pToolbar->RemoveItem(kLamp, 0, 0, true));
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, 0.0f);
    EXPECT_EQ(m_pToolbar->m_nTickerPhase, static_cast<uint32_t>(TOOLBAR_SCROLL_WAIT_START));
    EXPECT_FALSE(m_pToolbar->GetItemVisible(kLamp, 0, 0));
    m_pToolbar->ClearItems();
    EXPECT_EQ(m_pToolbar->GetTotalCount(), 0u);
}

TEST_F(ToolbarListTest, OnlyEntriesThatFitAreShownAndFindable)
{
    // 80 + 480 + 40 = 600; the 450 wide entry would end past the usable width of 924 and goes to the end.
    m_pToolbar->AddItem(kLong, 0, 0, 0.0f, 0.0f, true);
    m_pToolbar->AddItem(kWide, 0, 1, 0.0f, 0.0f, true);
    m_pToolbar->AddItem(kKey, 0, 2, 0.0f, 0.0f, true);
    m_pToolbar->m_nFitLimit = 0;
    m_pToolbar->Update();
    EXPECT_FALSE(m_pToolbar->GetItemVisible(kLong, 0, 0));
    EXPECT_TRUE(DrawnTexts().empty());

    m_pToolbar->m_nFitLimit = 8;
    m_pToolbar->Update();
    ASSERT_EQ(m_pToolbar->m_aItems.size(), 3u);
    EXPECT_EQ(m_pToolbar->m_aItems[0].m_nStringId, kLong);
    EXPECT_EQ(m_pToolbar->m_aItems[1].m_nStringId, kKey);
    EXPECT_EQ(m_pToolbar->m_aItems[2].m_nStringId, kWide);
    EXPECT_TRUE(m_pToolbar->GetItemVisible(kLong, 0, 0));
    EXPECT_TRUE(m_pToolbar->GetItemVisible(kKey, 0, 0));
    EXPECT_FALSE(m_pToolbar->GetItemVisible(kWide, 0, 0));
    EXPECT_EQ(m_pToolbar->m_nLiveCount, 2u);

    // Once the long one is found the wide one fits.
    m_pToolbar->RemoveItem(kLong, 0, 0, false);
    m_pToolbar->Update();
    EXPECT_TRUE(m_pToolbar->GetItemVisible(kWide, 0, 0));

    // A name that grows (another language) pushes the entry behind it out again, and it is no longer
    // findable.
    m_pFace->SetStrings({std::u16string(40, u'k'), u"Lamp", std::u16string(48, u'l'),
                         std::u16string(100, u't'), std::u16string(45, u'w')});
    m_pToolbar->RefreshItemTexts();
    m_pToolbar->Update();
    EXPECT_TRUE(m_pToolbar->GetItemVisible(kKey, 0, 0));
    EXPECT_FALSE(m_pToolbar->GetItemVisible(kWide, 0, 0));
}

TEST_F(ToolbarListTest, ATooWideEntryRestsScrollsRestsAndEasesBack)
{
    m_pToolbar->AddItem(kTicker, 0, 0, 0.0f, 0.0f, false); // 1000 wide: the lowest offset is 924 - 1000
    Frames(95);
    EXPECT_EQ(m_pToolbar->m_nTickerPhase, static_cast<uint32_t>(TOOLBAR_SCROLL_WAIT_START));
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, 0.0f);
    int frames = 95;
    while (m_pToolbar->m_nTickerPhase == TOOLBAR_SCROLL_WAIT_START && frames < 200)
        m_pToolbar->Update(), ++frames;
    EXPECT_NEAR(frames, 101, 1);
    m_pToolbar->Update();
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, -2.0f);
    Frames(40);
    EXPECT_EQ(m_pToolbar->m_nTickerPhase, static_cast<uint32_t>(TOOLBAR_SCROLL_WAIT_END));
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, -76.0f);
    // The drawn text keeps its right end at the band's end.
    m_pFace->m_Font.m_aDrawn.clear();
    m_pToolbar->RenderItems();
    ASSERT_EQ(m_pFace->m_Font.m_aDrawn.size(), 1u);
    EXPECT_FLOAT_EQ(m_pFace->m_Font.m_aDrawn[0].m_vPosition.x,
                    80.0f + 500.0f + (1000.0f - 924.0f + 20.0f) / 2.0f - 76.0f);
    Frames(250);
    EXPECT_EQ(m_pToolbar->m_nTickerPhase, static_cast<uint32_t>(TOOLBAR_SCROLL_WAIT_START));
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, 0.0f);
}

TEST_F(ToolbarListTest, ADragHoldsTheTickerAndAReleaseSpringsBack)
{
    m_pToolbar->AddItem(kTicker, 0, 0, 0.0f, 0.0f, false);
    FakeInertia* inertia = m_pFace->m_pInertia;
    ASSERT_NE(inertia, nullptr);
    // The playfield and the menu bar are not the band.
    EXPECT_EQ(m_pToolbar->OnPointerDown(500.0f, 700.0f), RESULT_FAIL);
    EXPECT_EQ(m_pToolbar->OnPointerDown(30.0f, 760.0f), RESULT_FAIL);
    // A drag from the playfield that crosses the band is taken and scrolls it by its steps over the band,
    // without a throw.
    EXPECT_EQ(m_pToolbar->OnPointerDown(500.0f, 700.0f), RESULT_FAIL);
    EXPECT_EQ(m_pToolbar->OnPointerMove(510.0f, 720.0f), RESULT_FAIL);
    EXPECT_EQ(m_pToolbar->OnPointerMove(520.0f, 750.0f), RESULT_OK);
    EXPECT_EQ(m_pToolbar->OnPointerMove(535.0f, 750.0f), RESULT_OK);
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, 25.0f);
    EXPECT_FALSE(m_pToolbar->IsDragging());
    EXPECT_EQ(m_pToolbar->OnPointerUp(535.0f, 750.0f), RESULT_OK);
    EXPECT_EQ(inertia->m_nMove + inertia->m_nEnd, 0);
    m_pToolbar->m_fScrollOffset = 0.0f;

    ASSERT_EQ(m_pToolbar->OnPointerDown(500.0f, 760.0f), RESULT_OK);
    EXPECT_TRUE(m_pToolbar->IsDragging());
    EXPECT_EQ(m_pToolbar->OnPointerMove(560.0f, 400.0f), RESULT_OK); // anywhere once dragging
    EXPECT_EQ(m_pToolbar->OnPointerMove(600.0f, 400.0f), RESULT_OK);
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, 100.0f);
    Frames(150);
    EXPECT_EQ(m_pToolbar->m_nTickerPhase, static_cast<uint32_t>(TOOLBAR_SCROLL_WAIT_START));
    EXPECT_EQ(m_pToolbar->m_fTickerProgress, 0.0f);
    // While dragging the text may leave its range by a quarter of the band.
    m_pToolbar->RenderItems();
    EXPECT_EQ(m_pToolbar->m_fScrollOffset, 100.0f);

    EXPECT_EQ(m_pToolbar->OnPointerUp(600.0f, 400.0f), RESULT_OK);
    EXPECT_FALSE(m_pToolbar->IsDragging());
    EXPECT_EQ(inertia->m_nBegin, 1);
    EXPECT_EQ(inertia->m_nMove, 2);
    EXPECT_EQ(inertia->m_nEnd, 1);
    Frames(10);
    EXPECT_NEAR(m_pToolbar->m_fScrollOffset, 0.0f, 1e-3f);
    EXPECT_GE(inertia->m_nStop, 9);
}

TEST_F(ToolbarListTest, TheListGoesThroughTheProfile)
{
    m_pToolbar->ApplyDisplayMode(TOOLBAR_MODE_IMAGES_AND_TEXTS);
    m_pToolbar->AddItem(kKey, 0, 3, 40.0f, 30.0f, false);
    m_pToolbar->AddItem(kKey, 0, 3, 40.0f, 30.0f, false);
    m_pToolbar->AddItem(kLamp, 0, 5, 50.0f, 20.0f, true);
    m_pToolbar->m_fSpeedScale = 2.0f;
    m_pToolbar->m_bCenter = 1;
    m_pToolbar->m_fScrollOffset = -30.0f;
    StringStream out;
    ASSERT_EQ(m_pToolbar->SaveState(&out), RESULT_OK);
    EXPECT_EQ(out.m_szBytes.size(), 18u + 2u * 44u);
    const uint32_t next = 0xC0FFEE;
    out.Write(&next, 4, 1); // what the profile holds after the toolbar

    CToolbar loaded(m_pPrivate, m_pFace.get());
    ASSERT_EQ(loaded.Load(), RESULT_OK);
    CStreamMemory in(STREAM_READ, out.m_szBytes.data(), static_cast<uint32_t>(out.m_szBytes.size()));
    ASSERT_EQ(loaded.LoadState(&in, 0), RESULT_OK);
    uint32_t after = 0;
    ASSERT_TRUE(in.Read(&after, 4, 1));
    EXPECT_EQ(after, next);
    EXPECT_EQ(loaded.m_nDisplayMode, static_cast<uint32_t>(TOOLBAR_MODE_IMAGES_AND_TEXTS));
    EXPECT_EQ(loaded.GetBandHeight(), 90.0f);
    EXPECT_EQ(loaded.m_fSpeedScale, 2.0f);
    EXPECT_EQ(loaded.m_bCenter, 1);
    EXPECT_EQ(loaded.m_fScrollOffset, 0.0f);
    ASSERT_EQ(loaded.m_aItems.size(), 2u);
    EXPECT_EQ(loaded.m_nItemCount, 2u);
    EXPECT_EQ(loaded.m_aItems[0].m_nCount, 2u);
    EXPECT_EQ(loaded.m_aItems[0].m_nObjectIndex, 3u);
    EXPECT_EQ(loaded.m_aItems[1].m_nState, static_cast<uint32_t>(TOOLBAR_ITEM_FADING_IN));
    EXPECT_EQ(loaded.m_aItems[1].m_fPictureWidth, 50.0f);
    EXPECT_EQ(loaded.m_aItems[0].m_bShown, 0);

    // A stored mode that is none of the two, a short file and a failing write.
    std::string bad = out.m_szBytes;
    const uint32_t mode = 7;
    std::memcpy(&bad[14], &mode, 4);
    CStreamMemory badMode(STREAM_READ, bad.data(), static_cast<uint32_t>(bad.size()));
    EXPECT_EQ(loaded.LoadState(&badMode, 0), RESULT_FAIL);
    CStreamMemory shortFile(STREAM_READ, out.m_szBytes.data(), 18u + 44u + 10u);
    EXPECT_EQ(loaded.LoadState(&shortFile, 0), RESULT_FAIL);
    EXPECT_EQ(loaded.m_aItems.size(), 1u);
    StringStream full(30);
    EXPECT_EQ(m_pToolbar->SaveState(&full), RESULT_FAIL);
}

TEST_F(ToolbarListTest, HighlightSwingsAndReturnsToShown)
{
    m_pToolbar->ApplyDisplayMode(TOOLBAR_MODE_IMAGES_AND_TEXTS);
    m_pToolbar->AddItem(kKey, 0, 0, 40.0f, 30.0f, false);
    m_pToolbar->HighlightItem(kLamp, 0, 0); // absent: nothing
    m_pToolbar->HighlightItem(kKey, 0, 0);
    EXPECT_EQ(Item(kKey)->m_nState, static_cast<uint32_t>(TOOLBAR_ITEM_HIGHLIGHTED));
    m_pToolbar->m_fSpeedScale = 10.0f; // not applied to the highlight
    Frames(39);
    EXPECT_EQ(Item(kKey)->m_nState, static_cast<uint32_t>(TOOLBAR_ITEM_HIGHLIGHTED));
    Frames(2);
    EXPECT_EQ(Item(kKey)->m_nState, static_cast<uint32_t>(TOOLBAR_ITEM_SHOWN));
}
TEST_F(ToolbarListTest, PictureModeDrawsEachKindsPictureAndSkipsOnesThatAreNotThere)
{
    m_pToolbar->ApplyDisplayMode(TOOLBAR_MODE_IMAGES_AND_TEXTS);
    C3DObject* picture = MakeQuads(m_pEngine.get(), 3);
    ASSERT_NE(picture, nullptr);
    m_pFace->m_Scene.m_pPicture = picture;
    // The scene keeps the picture at its place in the room: that point goes onto the entry's centre.
    m_pFace->m_Scene.m_vCentre[0] = 300.0f;
    m_pFace->m_Scene.m_vCentre[1] = 200.0f;
    m_pToolbar->AddItem(kKey, 0, 2, 40.0f, 30.0f, false);
    m_pToolbar->AddItem(kKey, 0, 2, 40.0f, 30.0f, false);
    // Out of the picture's subsets, and a level that is no scene (both can come from a profile).
    m_pToolbar->AddItem(kLamp, 0, 7, 50.0f, 20.0f, false);
    m_pToolbar->AddItem(kLong, 3, 0, 50.0f, 20.0f, false);
    m_pToolbar->Update();
    m_pEngine->m_Log.Clear();
    m_pFace->m_Font.m_aDrawn.clear();
    m_pToolbar->RenderItems();
    const auto drawn = m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].m_pObject, picture);
    EXPECT_EQ(drawn[0].m_nSubset, 2u);
    // The count text first, measured without the name, then the picture beside it: 80 + (40 + 40) / 2 + 20.
    ASSERT_EQ(m_pFace->m_Font.m_aDrawn.size(), 1u);
    EXPECT_EQ(m_pFace->m_Font.m_aDrawn[0].m_szText, u"2 x ");
    EXPECT_EQ(drawn[0].m_mMatrix[12], 80.0f + 40.0f + 20.0f - 300.0f);
    EXPECT_EQ(drawn[0].m_mMatrix[13], 768.0f - 45.0f - 200.0f);
}

TEST_F(ToolbarListTest, CaptionSitsCentredOnTheEntriesLine)
{
    m_pFace->m_Font.m_aDrawn.clear();
    m_pToolbar->RenderCaption(kLamp);
    m_pToolbar->RenderCaption(99);
    ASSERT_EQ(m_pFace->m_Font.m_aDrawn.size(), 2u);
    const MeasuringFont::Drawn& caption = m_pFace->m_Font.m_aDrawn[0];
    EXPECT_EQ(caption.m_szText, u"Lamp");
    EXPECT_EQ(caption.m_nFlags, TEXT_CENTER_X_ON_SCREEN);
    EXPECT_EQ(caption.m_nColor, 0xFFFFFFFFu);
    EXPECT_EQ(caption.m_vPosition.y, 768.0f - 22.5f - 15.0f);
    EXPECT_EQ(m_pFace->m_Font.m_aDrawn[1].m_szText, u"MISSING STRING !!!");
}
} // namespace
