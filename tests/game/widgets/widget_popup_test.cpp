// Pop-up texts: pages, tags and the dialog codes, with a host that records what the box asks of the
// labels, the bubble and the menu dialog.
#include "engine3d/container_text.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/popup_text_host.h"
#include "tests/game/widgets/widget_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CRecordingHost : public CPopupTextHost
{
public:
    bool AreLabelsShown() const override { return m_bLabelsShown; }
    bool GetLabel(int32_t index, PopupLabel* out) const override
    {
        if (index < 0 || index >= static_cast<int32_t>(m_aLabels.size()))
            return false;
        *out = m_aLabels[static_cast<size_t>(index)];
        return true;
    }
    void RenderLabel(int32_t index, float alpha) override
    {
        m_aCalls.push_back("label " + Text(index, alpha));
    }
    void SetBubbleRect(float w, float h, bool left) override
    {
        m_aCalls.push_back("rect " + std::to_string(static_cast<int>(w)) + "x" +
                           std::to_string(static_cast<int>(h)) + (left ? " left" : " right"));
    }
    void SetBubblePosition(const float*) override {}
    void RenderBubble(uint8_t alpha) override { m_aCalls.push_back("bubble " + std::to_string(alpha)); }
    void PlayClickSound() override { ++m_nClicks; }
    float GetNarrowWidth() const override { return 944.0f - 838.0f - 1.5f * 64.0f; }
    void RenderScreenshot(uint8_t alpha) override
    {
        m_aCalls.push_back("screenshot " + std::to_string(alpha));
    }
    CBackground* GetBackground() override { return nullptr; }
    uint16_t GetPopupTextBorder() const override { return 200; }
    uint16_t GetTextFlags() const override { return 0x000C; }

    static std::string Text(int32_t index, float alpha)
    {
        return std::to_string(index) + " " + std::to_string(static_cast<int>(alpha * 100.0f + 0.5f));
    }

    bool m_bLabelsShown = true;
    std::vector<PopupLabel> m_aLabels = {{LABEL_KIND_LEFT, 100, {-200, 100, 0}},
                                         {LABEL_KIND_RIGHT, 100, {200, 100, 0}},
                                         {LABEL_KIND_NARROW, 50, {}}};
    std::vector<std::string> m_aCalls;
    int m_nClicks = 0;
};

class PopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Popup.SetHost(&m_Host);
        const float size[2] = {30, 30};
        ASSERT_EQ(m_Popup.Create(size), RESULT_OK);
    }
    void TearDown() override { EXPECT_EQ(m_Popup.Release(), RESULT_OK); }

    std::u16string Page() const { return m_Popup.m_szPage; }
    std::u16string Shown() const { return m_Popup.m_szShown; }
    void Show(const WCHAR* text)
    {
        m_Popup.SetText(7, text);
        m_Popup.Paginate(true);
    }
    // Frames until the box is in the state (at most 100).
    int FramesUntil(PopupTextState state)
    {
        int frames = 0;
        while (m_Popup.m_nPopupState != state && frames < 100)
        {
            m_Popup.Update(DIALOG_CODE_HANDLED, 0.0f);
            ++frames;
        }
        return frames;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Popup.Update(DIALOG_CODE_HANDLED, 0.0f);
    }

    CWidgetWorld m_World;
    CRecordingHost m_Host;
    CPopupText m_Popup{m_World.Private()};
};

TEST_F(PopupTest, TheContainerDrawsTheRevealedTextThroughTheWorldsCallback)
{
    C3DContainerText* text = m_Popup.m_pTextContainer;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), m_Popup.m_szShown);
    EXPECT_FLOAT_EQ(text->m_fScaleX, 30.0f);
    EXPECT_EQ(text->m_nTextFlags, 0x000C);
    EXPECT_EQ(text->m_pDrawContext, static_cast<void*>(&m_World));
    EXPECT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_SHOWN);
}

TEST_F(PopupTest, DialogCodesMoveThroughThePages)
{
    struct CodeStep
    {
        uint32_t code;
        DialogCode answer;
        const char16_t* page; // shown after the code; null: the box is empty
    };
    struct CodeCase
    {
        const char* name;
        const char16_t* text;
        std::vector<CodeStep> steps;
    };
    const CodeCase cases[] = {
        {"one page",
         u"Hello|world",
         {{5, DIALOG_CODE_HANDLED, u"Hello\nworld"}, {997, DIALOG_CODE_NEXT_EX, nullptr}}},
        {"three pages",
         u"one#two#three",
         {{996, DIALOG_CODE_HANDLED, u"two"},
          {997, DIALOG_CODE_HANDLED, u"three"},
          {995, DIALOG_CODE_HANDLED, u"two"},
          {995, DIALOG_CODE_HANDLED, u"one"},
          {995, DIALOG_CODE_PREVIOUS, u"one"},
          {996, DIALOG_CODE_HANDLED, u"two"},
          {996, DIALOG_CODE_HANDLED, u"three"},
          {996, DIALOG_CODE_NEXT_EX, nullptr}}},
        {"closed", u"one#two", {{998, DIALOG_CODE_CLOSE_EX, nullptr}}},
        {"closed by the second button", u"one#two", {{999, DIALOG_CODE_CLOSE_EX, nullptr}}},
        {"an empty page between",
         u"one##three",
         {{996, DIALOG_CODE_HANDLED, u""}, {996, DIALOG_CODE_HANDLED, u"three"}}},
        {"other codes pass", u"one", {{42, static_cast<DialogCode>(42), u"one"}}},
    };
    for (const CodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Show(c.text);
        m_Host.m_nClicks = 0;
        int clicks = 0;
        for (const CodeStep& step : c.steps)
        {
            SCOPED_TRACE(step.code);
            EXPECT_EQ(m_Popup.Update(step.code, 0.0f), step.answer);
            clicks += step.code >= 995 && step.code <= 999 ? 1 : 0;
            if (step.page == nullptr)
            {
                EXPECT_EQ(m_Popup.m_nStringId, -1);
                EXPECT_EQ(m_Popup.m_pNextPage, nullptr);
                EXPECT_EQ(Shown(), u"");
            }
            else
            {
                EXPECT_EQ(Page(), step.page);
                EXPECT_EQ(Shown(), step.page);
            }
        }
        EXPECT_EQ(m_Host.m_nClicks, clicks);
        m_Popup.Clear();
    }
}

TEST_F(PopupTest, NoPageLeftAnswersAtOnceAndTheFirstPageTellsNothingWasShown)
{
    EXPECT_TRUE(m_Popup.Paginate(true));
    m_Popup.SetText(3, u"a#b");
    EXPECT_TRUE(m_Popup.Paginate(true));
    EXPECT_FALSE(m_Popup.Paginate(true));
    EXPECT_TRUE(m_Popup.Paginate(true));
    EXPECT_EQ(Page(), u"b");
}

TEST_F(PopupTest, LabelTagsAnchorPagesToTheSpeakers)
{
    struct TagCase
    {
        const char* name;
        const char16_t* text;
        bool labelsShown;
        int32_t anchor;
        const char16_t* page;
    };
    const TagCase cases[] = {
        {"second label", u"\\L=2\\Hi there", true, 1, u"Hi there"},
        {"labels hidden", u"\\L=2\\Hi there", false, -1, u"Hi there"},
        {"with a sound tag first", u"\\S=voice,L=1\\Hi", true, 0, u"Hi"},
        {"sound tag after", u"\\L=1,S=voice\\Hi", true, 0, u"Hi"},
        {"past the labels", u"\\L=9\\Hi", true, -1, u"Hi"},
        {"label zero", u"\\L=0\\Hi", true, -1, u"Hi"},
        {"not a number", u"\\L=two\\Hi", true, -1, u"Hi"},
        {"empty value", u"\\L=\\Hi", true, -1, u"Hi"},
        {"unknown tag", u"\\X=1\\Hi", true, -1, u"X=1\\Hi"},
        {"never closed", u"\\L=1", true, 0, u""},
        {"never closed after a separator", u"\\L=1,", true, 0, u""},
        {"no tags", u"L=1 Hi", true, -1, u"L=1 Hi"},
    };
    for (const TagCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Host.m_bLabelsShown = c.labelsShown;
        m_Popup.Clear();
        Show(c.text);
        EXPECT_EQ(m_Popup.m_nAnchor, c.anchor);
        EXPECT_EQ(Page(), c.page);
    }
}

TEST_F(PopupTest, ABubblePageWaitsOneFadeThenFadesInAndTypesTwoCharactersAFrame)
{
    m_Host.m_aCalls.clear();
    Show(u"\\L=1\\Hello there#\\L=1\\Next#\\L=2\\Other side");
    EXPECT_EQ(m_Host.m_aCalls, std::vector<std::string>{"rect 0x0 left"});
    // The first bubble after a clear: the old (no) label fades out first, nothing drawn meanwhile.
    EXPECT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_FADING_OUT);
    EXPECT_EQ(m_Popup.m_pTextContainer->m_nTextFlags, 0);
    EXPECT_EQ(m_Popup.m_pTextContainer->GetColor(), 0xFF000000u);
    m_Host.m_aCalls.clear();
    m_Popup.Render();
    EXPECT_TRUE(m_Host.m_aCalls.empty());
    // The layout's own update counts as the first frame of the fade.
    EXPECT_NEAR(FramesUntil(POPUP_TEXT_FADING_IN), 9, 1);
    Frames(5);
    m_Popup.RenderBackground(false, false, false);
    m_Popup.Render();
    EXPECT_EQ(m_Host.m_aCalls, (std::vector<std::string>{"label 0 50", "bubble 127"}));
    EXPECT_NEAR(FramesUntil(POPUP_TEXT_REVEALING), 5, 1);
    // One character on the first frame of typing, two on every frame after it.
    Frames(1);
    EXPECT_EQ(Shown(), u"H");
    Frames(2);
    EXPECT_EQ(Shown(), u"Hello");
    // 996 while typing shows the whole page; the next one turns it.
    EXPECT_EQ(m_Popup.Update(DIALOG_CODE_NEXT, 0.0f), DIALOG_CODE_HANDLED);
    EXPECT_EQ(Shown(), u"Hello there");
    EXPECT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_SHOWN);
    // The same speaker types at once.
    EXPECT_EQ(m_Popup.Update(DIALOG_CODE_NEXT, 0.0f), DIALOG_CODE_HANDLED);
    EXPECT_EQ(Page(), u"Next");
    EXPECT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_REVEALING);
    EXPECT_EQ(FramesUntil(POPUP_TEXT_SHOWN), 2);
    EXPECT_EQ(Shown(), u"Next");
    // A speaker of the other side fades the old one out first.
    EXPECT_EQ(m_Popup.Update(DIALOG_CODE_NEXT, 0.0f), DIALOG_CODE_HANDLED);
    EXPECT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_FADING_OUT);
    EXPECT_EQ(m_Popup.m_nPrevAnchor, 0);
    EXPECT_EQ(m_Popup.m_nAnchor, 1);
    m_Host.m_aCalls.clear();
    Frames(2);
    m_Popup.RenderBackground(false, false, false);
    EXPECT_EQ(m_Host.m_aCalls, (std::vector<std::string>{"label 0 70"}));
}

TEST_F(PopupTest, AnEmptyBubblePageEndsItsTypingAtOnce)
{
    Show(u"\\L=1\\#after");
    FramesUntil(POPUP_TEXT_REVEALING);
    EXPECT_EQ(FramesUntil(POPUP_TEXT_SHOWN), 1);
    EXPECT_EQ(m_Popup.m_nRevealed, 0u);
    EXPECT_EQ(Shown(), u"");
}

TEST_F(PopupTest, WithoutAnimationABubblePageShowsWholeAndAClearKeepsTheState)
{
    m_Popup.SetText(1, u"\\L=2\\Right away");
    m_Popup.Paginate(false);
    EXPECT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_SHOWN);
    EXPECT_EQ(Shown(), u"Right away");
    Show(u"\\L=1\\fade");
    ASSERT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_FADING_OUT);
    m_Popup.Clear();
    EXPECT_EQ(m_Popup.m_nPopupState, POPUP_TEXT_FADING_OUT);
    EXPECT_EQ(m_Popup.m_nAnchor, -1);
}

TEST_F(PopupTest, OversizedTextsAreCutToTheBuffer)
{
    std::u16string text(POPUP_TEXT_SIZE * 2, u'a');
    Show(text.c_str());
    EXPECT_EQ(Page().size(), POPUP_TEXT_SIZE - 1);
    std::u16string format;
    for (int i = 0; i < 3000; ++i)
        format += u"%d";
    const int32_t arguments[] = {12345};
    m_Popup.SetTextFormat(2, format.c_str(), arguments, 1);
    m_Popup.Paginate(true);
    EXPECT_EQ(Page().size(), POPUP_TEXT_SIZE - 1);
    EXPECT_EQ(Page().substr(0, 9), u"12345%d%d");
}

TEST_F(PopupTest, FormattedTextsTakeOnlyIntegerConversions)
{
    const struct
    {
        const char16_t* format;
        std::vector<int32_t> arguments;
        const char16_t* page;
    } cases[] = {
        {u"%d of %d found", {3, 10}, u"3 of 10 found"},
        {u"%d%% and %s", {50}, u"50% and %s"},
        {u"%u %x %i", {-1, 255, -7}, u"4294967295 ff -7"},
        {u"%d %d %d", {1}, u"1 %d %d"},
        {u"trailing %", {1}, u"trailing %"},
    };
    for (const auto& c : cases)
    {
        m_Popup.SetTextFormat(4, c.format, c.arguments.data(), static_cast<uint32_t>(c.arguments.size()));
        EXPECT_EQ(m_Popup.m_nStringId, 4);
        m_Popup.Paginate(true);
        EXPECT_EQ(Page(), c.page);
    }
}

TEST_F(PopupTest, TextsNotSetByIndexCannotBeReloaded)
{
    m_Popup.SetText(-1, u"typed");
    m_Popup.ReloadText(nullptr);
    EXPECT_EQ(Page(), u"CAN'T HOT RELOAD THIS TEXT !!!");
    // Without a strings manager every index is missing.
    m_Popup.SetText(12, u"old");
    m_Popup.ReloadText(nullptr);
    EXPECT_EQ(Page(), u"MISSING STRING !!!");

    class Source : public CPopupStringSource
    {
    public:
        const WCHAR* GetString(int32_t id) override { return id == 12 ? u"nouveau#texte" : u"?"; }
    } source;
    m_Popup.ReloadText(&source);
    EXPECT_EQ(Page(), u"nouveau");
}

TEST_F(PopupTest, BackgroundsBehindTheBox)
{
    Show(u"plain");
    m_Host.m_aCalls.clear();
    m_Popup.RenderBackground(true, true, false);
    m_Popup.RenderBackground(true, false, true);
    m_Popup.RenderBackground(false, false, false);
    EXPECT_EQ(m_Host.m_aCalls, (std::vector<std::string>{"screenshot 255", "screenshot 255"}));
}
} // namespace

// The profile keeps the shown message through the box's profile face: the id set last, none after a
// clear; a box without its buffers refuses a text.
TEST_F(PopupTest, TheProfileFaceKeepsTheMessageId)
{
    CProfileMessageBox* box = &m_Popup;
    EXPECT_EQ(box->GetMessageId(), -1);
    EXPECT_EQ(box->SetText(12, u"Find the key"), RESULT_OK);
    EXPECT_EQ(box->GetMessageId(), 12);
    m_Popup.Paginate(true);
    EXPECT_EQ(Page(), u"Find the key");
    box->Clear();
    EXPECT_EQ(box->GetMessageId(), -1);
    CPopupText unmade(m_World.Private());
    EXPECT_EQ(static_cast<CProfileMessageBox&>(unmade).SetText(3, u"x"), RESULT_FAIL);
    EXPECT_EQ(unmade.GetMessageId(), -1);
}
