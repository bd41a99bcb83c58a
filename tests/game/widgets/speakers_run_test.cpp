// The story's speakers as a player meets them over the ending, in English and in French: each spoken page
// stands in a whole outlined bubble whose tail reaches down to the speaker's portrait, the next and back
// buttons keep clear of the portraits, and the narrator's last word is written down its banner, letter
// under letter.
#include "engine3d/container.h"
#include "game/levels/labels.h"
#include "game/menus/menus.h"
#include "game/widgets/bubble_text.h"
#include "game/widgets/dialog_code.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/popup_text_host.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "present/nine_patch.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/main_menu_fixture.h"
#include "tests/support/test_output.h"
#include "tools/sample_content/tooltip_sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kLastStoryLevel = 8;
constexpr float kScreenWidth = 1024.0f, kScreenHeight = 768.0f;

struct Language
{
    uint32_t index;
    const char* name;
};

struct Box
{
    float left, top, right, bottom;
    bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Meets(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

Box PortraitOf(int32_t label)
{
    const SampleLabelRect r = SampleLabelPicture(static_cast<uint32_t>(label));
    return {r.left, r.top, r.right, r.bottom};
}

// What the "ingame" pop-up shows this frame, with the bubble's place on the screen.
struct Shown
{
    const WCHAR* page = nullptr;
    std::u16string wrapped;
    int32_t anchor = -1;
    uint32_t kind = 0;
    bool revealed = false;
    Box frame{};
    // The outer bottom corner of the tail, where its point is.
    float tipX = 0.0f, tipY = 0.0f;
    std::vector<Box> buttons;
};

Shown ReadShown(CGameDriver& driver)
{
    Shown shown;
    driver.Do(
        [&shown](CHiddenObjectsWorld* world)
        {
            const CPopupText* popup = CHiddenObjectsWorld::PopupText(world->m_pPopupIngame);
            if (popup == nullptr)
                return;
            shown.page = popup->m_pPageStart;
            shown.wrapped = popup->m_szPage;
            shown.anchor = popup->m_nAnchor;
            shown.revealed =
                popup->m_nPopupState == POPUP_TEXT_REVEALING || popup->m_nPopupState == POPUP_TEXT_SHOWN;
            PopupLabel label = {};
            if (popup->m_nAnchor != -1 && world->m_pLabels->GetLabel(popup->m_nAnchor, &label))
                shown.kind = label.m_nKind;
            const CBubbleText* bubble = world->m_pBubbleText;
            const float* at = bubble->m_pFrame->m_pMatrix;
            shown.frame = {at[12] + bubble->m_Rect.m_fLeft, at[13] + bubble->m_Rect.m_fTop,
                           at[12] + bubble->m_Rect.m_fRight, at[13] + bubble->m_Rect.m_fBottom};
            // The tail hangs from the frame's centre line to the speaker's side; its point is the outer
            // bottom corner.
            const float side = label.m_nKind == LABEL_KIND_LEFT ? -1.0f : 1.0f;
            shown.tipX = (shown.frame.left + shown.frame.right) / 2.0f + side * bubble->m_fArrowWidth;
            shown.tipY = shown.frame.bottom + bubble->m_fArrowHeight;
            const CMenus* menus = world->Menus();
            const float half = menus->m_fNormalButtonHalf;
            for (uint32_t code : {DIALOG_CODE_PREVIOUS, DIALOG_CODE_NEXT, DIALOG_CODE_NEXT_EX,
                                  DIALOG_CODE_CLOSE, DIALOG_CODE_CLOSE_EX})
            {
                C3DContainer* button = menus->m_pNavContainer->FindById(code);
                if (button == nullptr || !button->IsVisible())
                    continue;
                float position[3] = {};
                button->GetWorldPosition(position);
                shown.buttons.push_back(
                    {position[0] - half, position[1] - half, position[0] + half, position[1] + half});
            }
        });
    return shown;
}

// The frame's pixel at a point of the 1024 x 768 screen: its red, green and blue summed, and its red
// above its green.
struct Pixel
{
    int sum = -1;
    int redOverGreen = 0;
};

Pixel PixelAt(const CGameDriver::Frame& frame, float x, float y)
{
    const float scale = static_cast<float>(frame.width) / kScreenWidth;
    const auto rgb = frame.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
    if (!rgb)
        return {};
    return {(*rgb)[0] + (*rgb)[1] + (*rgb)[2], (*rgb)[0] - (*rgb)[1]};
}

class SpeakersRun : public MainMenuTest, public testing::WithParamInterface<Language>
{
};

TEST_P(SpeakersRun, BubblesPointAtTheirSpeakersAndTheNarratorWritesDownItsBanner)
{
    const std::string out = TestOutputFolder("speakers");
    const std::string name = GetParam().name;
    if (GetParam().index != 0)
    {
        ASSERT_NO_FATAL_FAILURE(SwitchLanguage(m_driver, GetParam().index));
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }
    ASSERT_NO_FATAL_FAILURE(SelectNewGame(m_driver));
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    m_driver.Do([](CHiddenObjectsWorld* world)
                { ASSERT_EQ(world->SelectLevel(kLastStoryLevel), RESULT_OK); });
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    m_driver.Do([](CHiddenObjectsWorld* world) { world->OnGameFinished(0); });
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_ENDING_MESSAGE, 200)) << "state " << m_driver.State();

    std::vector<uint32_t> kinds;
    const WCHAR* lastPage = nullptr;
    for (int i = 0; i < 900 && m_driver.State() == GAME_STATE_ENDING_MESSAGE; ++i)
    {
        const Shown first = ReadShown(m_driver);
        if (!first.revealed || first.page == lastPage)
        {
            if (i % 15 == 14)
                m_driver.Key(VK_RETURN);
            ASSERT_TRUE(m_driver.RunFrames(1));
            continue;
        }
        // The portrait has slid in and the bubble faded in.
        ASSERT_TRUE(m_driver.RunFrames(40));
        const Shown shown = ReadShown(m_driver);
        const std::string picture = out + name + "_" + std::to_string(kinds.size()) + ".png";
        EXPECT_TRUE(m_driver.SaveFrame(picture));
        SCOPED_TRACE(picture);
        const CGameDriver::Frame frame = m_driver.ReadFrame();
        kinds.push_back(shown.kind);
        lastPage = shown.page;
        if (shown.kind == LABEL_KIND_LEFT || shown.kind == LABEL_KIND_RIGHT)
        {
            const Box portrait = PortraitOf(shown.anchor);
            const Box& f = shown.frame;
            EXPECT_TRUE(portrait.Holds(shown.tipX, shown.tipY)) << shown.tipX << ", " << shown.tipY;
            EXPECT_GE(f.left, 0.0f);
            EXPECT_LE(f.right, kScreenWidth);
            EXPECT_GE(f.top, 0.0f);
            EXPECT_LE(shown.tipY, kScreenHeight);
            EXPECT_FALSE(shown.buttons.empty());
            for (const Box& button : shown.buttons)
                EXPECT_FALSE(button.Meets(portrait)) << "button at " << button.left << ", " << button.top;
            // The outline runs along the middle of every edge, inside it the cream body.
            const float midX = (f.left + f.right) / 2.0f, midY = (f.top + f.bottom) / 2.0f;
            const struct
            {
                float lineX, lineY, bodyX, bodyY;
            } edges[] = {{midX, f.top + 2.5f, midX, f.top + 12.0f},
                         {midX, f.bottom - 2.5f, midX, f.bottom - 12.0f},
                         {f.left + 2.5f, midY, f.left + 12.0f, midY},
                         {f.right - 2.5f, midY, f.right - 12.0f, midY}};
            for (const auto& e : edges)
            {
                EXPECT_LT(PixelAt(frame, e.lineX, e.lineY).sum, 300) << e.lineX << ", " << e.lineY;
                EXPECT_GT(PixelAt(frame, e.bodyX, e.bodyY).sum, 600) << e.bodyX << ", " << e.bodyY;
            }
        }
        else if (shown.kind == LABEL_KIND_NARROW)
        {
            // One letter a line, the word's letters from the top of the banner down.
            std::vector<std::u16string> lines;
            for (size_t start = 0;;)
            {
                const size_t end = shown.wrapped.find(u'\n', start);
                lines.push_back(shown.wrapped.substr(start, end - start));
                if (end == std::u16string::npos)
                    break;
                start = end + 1;
            }
            for (const std::u16string& line : lines)
                EXPECT_EQ(line.size(), 1u);
            const size_t letters = lines.size();
            EXPECT_GE(letters, 3u);
            const Box banner = PortraitOf(shown.anchor);
            const float midX = (banner.left + banner.right) / 2.0f;
            // Wine red above the word and beside it.
            EXPECT_GT(PixelAt(frame, midX, banner.top + 60.0f).redOverGreen, 60);
            EXPECT_GT(PixelAt(frame, banner.left + 24.0f, (banner.top + banner.bottom) / 2.0f).redOverGreen,
                      60);
        }
        m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    // Both speakers and the narrator's banner were met.
    for (uint32_t kind : {LABEL_KIND_LEFT, LABEL_KIND_RIGHT, LABEL_KIND_NARROW})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "kind " << kind;
}

INSTANTIATE_TEST_SUITE_P(Story, SpeakersRun, testing::Values(Language{0, "en"}, Language{1, "fr"}),
                         [](const testing::TestParamInfo<Language>& info)
                         { return std::string(info.param.name); });
} // namespace
