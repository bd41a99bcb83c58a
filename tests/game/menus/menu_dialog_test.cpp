// The paged menu dialog on the recording 3D module: the layout of its pages, the sliders, the states and
// parts of items, the dialog code of the frame, the entry field and its sizing text.
#include "engine3d/container.h"
#include "engine3d/container_text.h"
#include "present/nine_patch.h"
#include "tests/game/menus/menu_test_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr float kW = 1024.0f, kH = 768.0f;
// One hundredth of the height, 7.68 units, is the gap between two rows in the expectations below.
constexpr float kSpacing = kH * 0.01f;

// The dialog is given the world's address, so the world must be declared before it. Shown needs a
// page with an entry field, since it reads the field's text without a test.
class MenuDialogTest : public ::testing::Test
{
protected:
    CMenuWorld m_World;
    CTestMenuDialog m_Dialog{&m_World};

    uint32_t Color(uint32_t id) { return m_Dialog.Item(id)->GetColor(); }
    std::u16string Shown() { return m_Dialog.m_pEntryText->GetText(); }
    std::u16string Entry() { return m_Dialog.m_szEntry; }
};

TEST_F(MenuDialogTest, OneButtonAndOneTextSizeTheirFramesAndStackAroundTheCentre)
{
    // Buttons and texts are sized apart, each kind with its own frame. A character measures 10
    // units across, so "ABC" makes the button frame 30 + 20 wide and "ABCDE" the item frame 50 +
    // 20.
    m_Dialog.m_aItems = {MakeItem(2, MENU_ITEM_BUTTON), MakeItem(3, MENU_ITEM_TEXT)};
    m_Dialog.m_Texts = {{2, u"ABC"}, {3, u"ABCDE"}};
    m_Dialog.SetPage(4);

    EXPECT_EQ(m_Dialog.m_nPage, 4);
    EXPECT_FLOAT_EQ(m_Dialog.m_pFrameButtons->m_fWidth, 30.0f + 20.0f);
    EXPECT_FLOAT_EQ(m_Dialog.m_pFrameButtons->m_fHeight, 30.0f);
    EXPECT_FLOAT_EQ(m_Dialog.m_pFrameItems->m_fWidth, 50.0f + 20.0f);
    EXPECT_FLOAT_EQ(m_Dialog.m_pFrameItems->m_fHeight, 10.0f + 15.0f);

    // The distance between the two centres is the spacing plus half of each height: 7.68 + 27.5 =
    // 35.18. The pair is centred on 384, so the button stands at 366.41 and the text at 401.59.
    const float gap = kSpacing + (30.0f + 25.0f) / 2.0f;
    C3DContainer* button = m_Dialog.Item(2);
    C3DContainer* text = m_Dialog.Item(3);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(CTestMenuDialog::X(button), kW / 2);
    EXPECT_NEAR(CTestMenuDialog::Y(button), kH / 2 - gap / 2, 1e-3);
    EXPECT_NEAR(CTestMenuDialog::Y(text), kH / 2 + gap / 2, 1e-3);
    float extents[4];
    button->GetExtents(extents);
    // The extents are half sizes on the four sides, so a frame of 50 by 30 gives 25 and 15 twice.
    EXPECT_EQ(std::vector<float>(extents, extents + 4), (std::vector<float>{25, 15, 25, 15}));
}

TEST_F(MenuDialogTest, TwelveTwoColumnItemsMakeSixRowsAndAnotherCountStartsANewRow)
{
    // The last argument is the number of columns. Twelve items of two columns fill six rows, and
    // the single-column item after them cannot join a row and opens a seventh.
    for (uint32_t id = 0x44; id < 0x44 + 12; ++id)
        m_Dialog.m_aItems.push_back(MakeItem(id, MENU_ITEM_BUTTON, 0, 0, 2));
    m_Dialog.m_aItems.push_back(MakeItem(0x40, MENU_ITEM_BUTTON));
    m_Dialog.SetPage(39);

    const float hw = m_Dialog.m_pFrameButtons->m_fWidth / 2.0f;
    const float pitch = kSpacing + m_Dialog.m_pFrameButtons->m_fHeight;
    const float top = CTestMenuDialog::Y(m_Dialog.Item(0x44));
    for (uint32_t i = 0; i < 12; ++i)
    {
        C3DContainer* item = m_Dialog.Item(0x44 + i);
        SCOPED_TRACE(i);
        // Even items go left and odd ones right. Centres 1.075 half widths from the middle leave
        // 0.15 of a half width between the two frames. Item 5, for example, stands right in row 5
        // / 2 = 2.
        EXPECT_NEAR(CTestMenuDialog::X(item), kW / 2 + (i % 2 == 0 ? -1.075f : 1.075f) * hw, 1e-3);
        EXPECT_NEAR(CTestMenuDialog::Y(item), top + (i / 2) * pitch, 1e-3);
    }
    C3DContainer* last = m_Dialog.Item(0x40);
    EXPECT_FLOAT_EQ(CTestMenuDialog::X(last), kW / 2);
    EXPECT_NEAR(CTestMenuDialog::Y(last), top + 6 * pitch, 1e-3);
    // Seven rows centred on the page's height.
    EXPECT_NEAR(top + 3 * pitch, kH / 2, 1e-3);
}

TEST_F(MenuDialogTest, ThreeColumnsSitAtTheirThreePlaces)
{
    for (uint32_t id = 2; id < 5; ++id)
        m_Dialog.m_aItems.push_back(MakeItem(id, MENU_ITEM_BUTTON, 0, 0, 3));
    m_Dialog.SetPage(1);
    // Neighbouring centres are 2.5 half widths apart, which leaves half a half width between
    // frames, and the middle column is the page's centre.
    const float hw = m_Dialog.m_pFrameButtons->m_fWidth / 2.0f;
    EXPECT_NEAR(CTestMenuDialog::X(m_Dialog.Item(2)), kW / 2 - 2.5f * hw, 1e-3);
    EXPECT_NEAR(CTestMenuDialog::X(m_Dialog.Item(3)), kW / 2, 1e-3);
    EXPECT_NEAR(CTestMenuDialog::X(m_Dialog.Item(4)), kW / 2 + 2.5f * hw, 1e-3);
    EXPECT_FLOAT_EQ(CTestMenuDialog::Y(m_Dialog.Item(2)), CTestMenuDialog::Y(m_Dialog.Item(4)));
}

// The container id of tick t of a slider. Slider 0x27 is 39, so its ticks run from 40000 to 40010,
// and those of slider 40 begin at 41000, clear of them.
uint32_t TickId(uint32_t id, uint32_t t)
{
    return id * 1000 + 1000 + t;
}

TEST_F(MenuDialogTest, SliderTicksLightFromTheValueAndFromThePointer)
{
    const uint32_t id = 0x27;
    m_Dialog.m_aItems = {MakeItem(id, MENU_ITEM_SLIDER)};
    m_Dialog.m_Texts = {{id, u"Music"}};
    m_Dialog.m_fSlider = 0.35f;
    m_Dialog.SetPage(4);
    C3DContainer* slider = m_Dialog.Item(id);
    ASSERT_NE(slider, nullptr);

    // The text and the ticks side by side: the first tick 6 half widths past the widest slider text.
    const float sw = m_Dialog.m_fSliderHalfWidth;
    EXPECT_FLOAT_EQ(CTestMenuDialog::X(m_Dialog.Item(TickId(id, 0))), kW / 2 + 25.0f - 22 * sw + 6 * sw);
    EXPECT_FLOAT_EQ(CTestMenuDialog::X(m_Dialog.Item(TickId(id, 10))), kW / 2 + 25.0f - 22 * sw + 46 * sw);
    // Writes the ticks as a string from left to right, '#' for a white one and '.' for another
    // colour, so that a failure shows the whole slider.
    const auto lit = [&]
    {
        std::string pattern;
        for (uint32_t t = 0; t < MENU_SLIDER_TICKS; ++t)
            pattern += Color(TickId(id, t)) == 0xFFFFFFFF ? '#' : '.';
        return pattern;
    };
    // 0.35 lies between ticks 3 and 4. Building the page lights ticks 0 to 4, while
    // SetSliderPosition with the same value stops at tick 3, so the two expected patterns differ
    // by one.
    EXPECT_EQ(lit(), "#####......");

    EXPECT_FLOAT_EQ(m_Dialog.SetSliderPosition(slider, 0.35f), 0.35f);
    EXPECT_EQ(lit(), "####.......");
    // A value above the range is cut to 1.0, which is also what the call returns.
    EXPECT_FLOAT_EQ(m_Dialog.SetSliderPosition(slider, 1.5f), 1.0f);
    EXPECT_EQ(lit(), "###########");

    // The span runs 2 half widths past the outer ticks and splits into 11 steps.
    const float left = CTestMenuDialog::X(m_Dialog.Item(TickId(id, 0))) - 2 * sw;
    // The outer ticks are 40 half widths apart, and 80 units means a half width of 2. The span is
    // then 88 and a step 8, the same as the pitch of the ticks, so each tick stands in the middle
    // of its step.
    const float step = (80.0f + 4 * sw) / 11.0f;
    // The pointer's step gives the value in tenths: 4.5 steps in is step 4, so 0.4 with ticks 0 to
    // 4 lit. Points outside the span take the nearest end, and at 0.0 the first tick stays lit.
    const struct
    {
        float x;
        float value;
        const char* pattern;
    } cases[] = {{left - 10.0f, 0.0f, "#.........."},
                 {left + 0.5f * step, 0.0f, "#.........."},
                 {left + 4.5f * step, 0.4f, "#####......"},
                 {left + 10.5f * step, 1.0f, "###########"},
                 {left + 30.0f * step, 1.0f, "###########"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        m_World.Private()->m_fMouseX = c.x;
        // The call returns the value and also recolours the ticks, so the pattern is read after
        // it.
        EXPECT_FLOAT_EQ(m_Dialog.GetSliderPosition(slider), c.value);
        EXPECT_EQ(lit(), c.pattern);
    }
}

TEST_F(MenuDialogTest, ASliderWithoutValueIsGreyAndMakesTheItemFrameRoomForTheTicks)
{
    m_Dialog.m_aItems = {MakeItem(0x27, MENU_ITEM_SLIDER), MakeItem(0x28, MENU_ITEM_SLIDER)};
    // The texts differ in length because the wider one counts: "Sound1" is 60 units and sets the
    // frame for both sliders.
    m_Dialog.m_Texts = {{0x27, u"Music"}, {0x28, u"Sound1"}};
    m_Dialog.SetPage(4);
    for (uint32_t t = 0; t < MENU_SLIDER_TICKS; ++t)
        EXPECT_EQ(Color(TickId(0x27, t)), MENU_GREY) << t;
    const float sw = m_Dialog.m_fSliderHalfWidth, sh = m_Dialog.m_fSliderHalfHeight;
    // The last tick's centre lies 46 half widths past the text and its own half makes 47; the
    // usual margin of 20 is added. The height takes the taller of the text line and three tick
    // half heights.
    EXPECT_FLOAT_EQ(m_Dialog.m_pFrameItems->m_fWidth, 60.0f + 47 * sw + 20.0f);
    EXPECT_FLOAT_EQ(m_Dialog.m_pFrameItems->m_fHeight, std::max(10.0f, 3 * sh) + 15.0f);
}

TEST_F(MenuDialogTest, StatesColourTheItemAndDisabledOnesTakeNoClicks)
{
    // Dimmed and disabled both change the colour, but just the disabled item stops taking clicks.
    // It has a part as well, to show that the part follows its item in colour and in clicks.
    m_Dialog.m_aItems = {MakeItem(2, MENU_ITEM_BUTTON, MENU_STATE_NORMAL),
                         MakeItem(3, MENU_ITEM_BUTTON, MENU_STATE_DIMMED),
                         MakeItem(4, MENU_ITEM_BUTTON, MENU_STATE_DISABLED, 0x110000)};
    m_Dialog.SetPage(0);
    EXPECT_EQ(Color(2), 0xFFFFFFFFu);
    EXPECT_EQ(Color(3), MENU_GREY);
    EXPECT_EQ(Color(4), MENU_DISABLED_COLOR);
    EXPECT_EQ(Color(4 | MENU_PART_MAIN), MENU_DISABLED_COLOR);
    const float middle[3] = {kW / 2, CTestMenuDialog::Y(m_Dialog.Item(4)), 0.0f};
    EXPECT_FALSE(m_Dialog.Item(4)->HitTest(middle));
    const float partPoint[3] = {CTestMenuDialog::X(m_Dialog.Item(4 | MENU_PART_MAIN)), middle[1], 0.0f};
    EXPECT_FALSE(m_Dialog.Item(4 | MENU_PART_MAIN)->HitTest(partPoint));
    const float other[3] = {kW / 2, CTestMenuDialog::Y(m_Dialog.Item(3)), 0.0f};
    // The grey item still answers, so colour alone does not tell whether an item can be clicked.
    EXPECT_TRUE(m_Dialog.Item(3)->HitTest(other));
}

TEST_F(MenuDialogTest, PartsSitAroundTheFrameAndOnlyClickableOnesGetAHitArea)
{
    const uint32_t parts = 0x110000 | 0x40000 | 0x880000 | 0x20000 | 0x2000000;
    MenuItem item = MakeItem(0x2F, MENU_ITEM_BUTTON, 0, parts);
    // With a reported id the containers carry that id instead of the item's own. The lookup of
    // 0x2F therefore finds nothing, and the parts are found as 6 with their part bits.
    item.m_nReportedId = 6;
    m_Dialog.m_aItems = {item};
    m_Dialog.SetPage(2);
    ASSERT_EQ(m_Dialog.Item(0x2F), nullptr);
    C3DContainer* frame = m_Dialog.Item(6);
    ASSERT_NE(frame, nullptr);
    const float hw = m_Dialog.m_pFrameButtons->m_fWidth / 2, hh = m_Dialog.m_pFrameButtons->m_fHeight / 2;
    // The third and fourth parts sit 1.5 * 8 = 12 units inside the frame's left and right sides, a
    // quarter of its height above the middle. The first two stand outside the frame, 0.0488 of the
    // screen width (about 50 units) beyond its edges.
    const float s = 1.5f * 8.0f, x = kW / 2, y = CTestMenuDialog::Y(frame);
    const struct
    {
        uint32_t part;
        float x, y, half;
        uint32_t color;
    } cases[] = {{MENU_PART_MAIN, x - (0.0488f * kW + hw), y, 20.0f, 0xFFFFFFFF},
                 {MENU_PART_SECOND, x + 0.0488f * kW + hw, y, 0.0f, MENU_GREY},
                 {MENU_PART_THIRD, x + s - hw, y - 0.5f * hh, 0.0f, 0xFFFFFFFF},
                 {MENU_PART_FOURTH, x + hw - s, y - 0.5f * hh, 10.0f, 0xFFFFFFFF}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.part);
        C3DContainer* part = m_Dialog.Item(6 | c.part);
        ASSERT_NE(part, nullptr);
        EXPECT_NEAR(CTestMenuDialog::X(part), c.x, 1e-3);
        EXPECT_NEAR(CTestMenuDialog::Y(part), c.y, 1e-3);
        float extents[4];
        part->GetExtents(extents);
        // A part that takes no clicks has an extent of zero; the clickable ones here have 20 and
        // 10.
        EXPECT_EQ(extents[0], c.half);
        EXPECT_EQ(part->GetColor(), c.color);
    }
}

TEST_F(MenuDialogTest, DialogCodeFromKeysAndFromPressAndReleaseOnTheSameButton)
{
    m_Dialog.m_aItems = {MakeItem(2, MENU_ITEM_BUTTON)};
    m_Dialog.m_aNavShown = {DIALOG_CODE_CLOSE_EX, DIALOG_CODE_NEXT_EX, DIALOG_CODE_PREVIOUS};
    m_Dialog.SetPage(15);
    // A -1 stands for no key or no click. The hit area of "next" is pinned from both sides: a
    // release 29 units from the press still counts, one 31 units away does not. Clicks on a hidden
    // button or on a page item give no code of their own, so the dialog reports them as handled.
    const struct
    {
        const char* name;
        int key;
        float px, py, rx, ry;
        DialogCode code;
    } cases[] = {{"nothing", -1, -1, -1, -1, -1, DIALOG_CODE_HANDLED},
                 {"Backspace", 27, -1, -1, -1, -1, DIALOG_CODE_PREVIOUS},
                 {"Space", 20, -1, -1, -1, -1, DIALOG_CODE_NEXT_EX},
                 {"Return", 26, -1, -1, -1, -1, DIALOG_CODE_NEXT_EX},
                 {"key 43", 43, -1, -1, -1, -1, DIALOG_CODE_NEXT_EX},
                 {"close", -1, 900, 700, 905, 690, DIALOG_CODE_CLOSE_EX},
                 {"next, released on the edge", -1, 800, 700, 829, 729, DIALOG_CODE_NEXT_EX},
                 {"next, released past it", -1, 800, 700, 831, 700, DIALOG_CODE_HANDLED},
                 {"pressed on next, released on close", -1, 800, 700, 900, 700, DIALOG_CODE_HANDLED},
                 {"previous", -1, 100, 700, 100, 700, DIALOG_CODE_PREVIOUS},
                 {"a hidden button", -1, 900, 650, 900, 650, DIALOG_CODE_HANDLED},
                 {"an item", -1, kW / 2, kH / 2, kW / 2, kH / 2, DIALOG_CODE_HANDLED}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new frame drops the last row's input; otherwise the key of one row would still answer
        // in the next.
        m_World.NextFrame();
        if (c.key >= 0)
            m_World.PressKey(static_cast<uint32_t>(c.key));
        if (c.px >= 0)
            m_World.Click(c.px, c.py, c.rx, c.ry);
        EXPECT_EQ(m_Dialog.GetDialogCode(), c.code);
    }
}

TEST_F(MenuDialogTest, ShowNavButtonsPicksTheCloseButtonByWhatFollows)
{
    // Four switches choose the buttons, and two of them share the closing one. Beside "previous"
    // alone it is CLOSE_EX; when "next" is shown too, or when closeAfter asks for it, it is CLOSE.
    const struct
    {
        bool previous, next, close, closeAfter;
        std::vector<DialogCode> shown;
    } cases[] = {{false, false, false, false, {}},
                 {true, false, true, false, {DIALOG_CODE_CLOSE_EX, DIALOG_CODE_PREVIOUS}},
                 {false, true, true, false, {DIALOG_CODE_CLOSE, DIALOG_CODE_NEXT_EX}},
                 {false, false, false, true, {DIALOG_CODE_CLOSE}},
                 {true, true, false, false, {DIALOG_CODE_NEXT_EX, DIALOG_CODE_PREVIOUS}}};
    for (const auto& c : cases)
    {
        // Buttons left visible by the previous row would count in this one, so all are hidden
        // first.
        for (const MenuNavButton& button : m_Dialog.m_aNavButtons)
            button.m_pContainer->SetVisible(0);
        m_Dialog.ShowNavButtons(c.previous, c.next, c.close, c.closeAfter);
        std::vector<DialogCode> shown;
        // The codes are walked in a fixed order, and the expected lists are written in that same
        // order, so the vectors can be compared directly.
        for (DialogCode code : {DIALOG_CODE_CLOSE_EX, DIALOG_CODE_CLOSE, DIALOG_CODE_NEXT_EX,
                                DIALOG_CODE_NEXT, DIALOG_CODE_PREVIOUS})
            for (const MenuNavButton& button : m_Dialog.m_aNavButtons)
                if (button.m_pContainer->GetId() == static_cast<uint32_t>(code) &&
                    button.m_pContainer->IsVisible())
                    shown.push_back(code);
        EXPECT_EQ(shown, c.shown);
    }
}

// Opens a page with an entry field and types into it, one character a frame. The default limit and
// set are those of a short name: twfelve characters, small letters and digits.
class MenuEntryTest : public MenuDialogTest
{
protected:
    void Open(const std::u16string& start)
    {
        // The entry id tells the dialog which of the two captions is the field. It and the start
        // text are set before SetPage, which creates the field from them.
        m_Dialog.m_nEntryId = 0x26;
        m_Dialog.m_EntryStart = start;
        m_Dialog.m_aItems = {MakeItem(0x33, MENU_ITEM_CAPTION), MakeItem(0x26, MENU_ITEM_CAPTION)};
        m_Dialog.SetPage(13);
        ASSERT_NE(m_Dialog.m_pEntryText, nullptr);
    }
    ResultCode Type(char16_t c, uint32_t limit = 12,
                    const WCHAR* set = u"abcdefghijklmnopqrstuvwxyz0123456789")
    {
        m_World.NextFrame();
        m_World.Type(c);
        return m_Dialog.EditText(limit, set);
    }
};

TEST_F(MenuEntryTest, TheFieldStartsWithItsTextAndTheCursor)
{
    Open(u"ab");
    EXPECT_EQ(Entry(), u"ab");
    EXPECT_EQ(Shown(), u"ab_");
}

TEST_F(MenuEntryTest, TypedCharactersByCase)
{
    const std::u16string twelve = u"abcdefghijkl";
    // The result says whether the entry is finished, not whether the key was accepted: Return and
    // line feed give OK, even on an empty field, and the other rows give FAIL while editing goes
    // on. Backspace and delete both take the last character. Full fields and characters outside
    // the set leave the text as it was.
    const struct
    {
        const char* name;
        std::u16string start;
        char16_t typed;
        uint32_t limit;
        ResultCode result;
        std::u16string entry;
    } cases[] = {{"backspace on empty", u"", 8, 12, RESULT_FAIL, u""},
                 {"delete on empty", u"", 0x7F, 12, RESULT_FAIL, u""},
                 {"backspace", u"ab", 8, 12, RESULT_FAIL, u"a"},
                 {"delete", u"ab", 0x7F, 12, RESULT_FAIL, u"a"},
                 {"return", u"ab", 13, 12, RESULT_OK, u"ab"},
                 {"line feed on empty", u"", 10, 12, RESULT_OK, u""},
                 {"a letter", u"ab", u'c', 12, RESULT_FAIL, u"abc"},
                 {"the thirteenth", twelve, u'm', 12, RESULT_FAIL, twelve},
                 {"the thirteenth under a limit of 13", twelve, u'm', 13, RESULT_FAIL, twelve + u"m"},
                 {"a capital outside the set", u"ab", u'A', 12, RESULT_FAIL, u"ab"},
                 {"a space outside the set", u"ab", u' ', 12, RESULT_FAIL, u"ab"},
                 {"no character", u"ab", 0, 12, RESULT_FAIL, u"ab"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opening the page again puts the row's start text in place of what the last row left.
        Open(c.start);
        EXPECT_EQ(Type(c.typed, c.limit), c.result);
        EXPECT_EQ(Entry(), c.entry);
        EXPECT_EQ(Shown(), c.entry + u"_");
    }
}

TEST_F(MenuEntryTest, TheLimitNeverPassesTheEntryBuffer)
{
    // Two below the buffer size leaves room for one more character and the terminating null. The
    // 'b' takes that room, and the 'c' is dropped although the limit would allow it.
    Open(std::u16string(MENU_ENTRY_SIZE - 2, u'a'));
    EXPECT_EQ(Type(u'b', 100000), RESULT_FAIL);
    EXPECT_EQ(Entry().size(), MENU_ENTRY_SIZE - 1);
    EXPECT_EQ(Type(u'c', 100000), RESULT_FAIL);
    EXPECT_EQ(Entry(), std::u16string(MENU_ENTRY_SIZE - 2, u'a') + u"b");
}

TEST_F(MenuEntryTest, TheWrapChangesWhatIsShownNotWhatIsStored)
{
    m_Dialog.m_nTextBorder = static_cast<uint16_t>(kW - 40); // four characters a line
    Open(u"");
    // The set is passed because the default one has no space. Seven characters do not fit a line
    // of four, so the shown text gets a line break.
    for (char16_t c : std::u16string(u"abc def"))
        Type(c, 12, u"abcdef ");
    EXPECT_EQ(Entry(), u"abc def");
    EXPECT_NE(Shown().find(u'\n'), std::u16string::npos);
    EXPECT_EQ(Type(13), RESULT_OK);
    EXPECT_EQ(Entry(), u"abc def");
}

TEST_F(MenuEntryTest, EditingNeedsAFieldAndASet)
{
    m_Dialog.m_aItems = {MakeItem(2, MENU_ITEM_BUTTON)};
    m_Dialog.SetPage(0);
    EXPECT_EQ(m_Dialog.m_pEntryText, nullptr);
    // Return would finish an entry, but without a field there is nothing to finish and the call
    // fails.
    EXPECT_EQ(Type(13), RESULT_FAIL);
    Open(u"a");
    m_World.Type(u'b');
    // A waiting character is not taken when there is no set to check it against.
    EXPECT_EQ(m_Dialog.EditText(12, nullptr), RESULT_FAIL);
    EXPECT_EQ(Entry(), u"a");
}

TEST_F(MenuEntryTest, SizingTextRepeatsTheWidestCharacterWithinTheWidth)
{
    WCHAR out[MENU_ENTRY_SIZE];
    // A width of 0 means no limit, so the widest character is repeated the full 13 times.
    m_Dialog.MakeSizingText(out, MENU_ENTRY_SIZE, 13, u"abWcW", 0);
    EXPECT_EQ(std::u16string(out), std::u16string(13, u'W'));
    // 'W' is 20 units wide, so two fit into 50 and a third would need 60.
    m_Dialog.MakeSizingText(out, MENU_ENTRY_SIZE, 13, u"abWc", 50);
    EXPECT_EQ(std::u16string(out), u"WW");
    // Both characters are equally wide and the first one wins; 13 of them need 130 units, well
    // within 1000.
    m_Dialog.MakeSizingText(out, MENU_ENTRY_SIZE, 13, u"ab", 1000);
    EXPECT_EQ(std::u16string(out), std::u16string(13, u'a'));
    // The buffer bounds the text too: four places hold three characters and the terminating null.
    m_Dialog.MakeSizingText(out, 4, 13, u"ab", 0);
    EXPECT_EQ(std::u16string(out), u"aaa");
    m_Dialog.MakeSizingText(out, MENU_ENTRY_SIZE, 13, u"", 0);
    EXPECT_EQ(std::u16string(out), u"");
}

TEST_F(MenuEntryTest, TheSizingTextSizesTheFieldsFrame)
{
    Open(u"");
    // 13 'W' of 20 units, plus the margin.
    EXPECT_FLOAT_EQ(m_Dialog.m_pFrameItems->m_fWidth, 13 * 20.0f + 20.0f);
}

TEST_F(MenuDialogTest, NoFrameNoPage)
{
    // The frame's buffers are released before it is deleted, and the pointer is cleared so that
    // the dialog sees no frame instead of a deleted one.
    m_Dialog.m_pFrameItems->ReleaseBuffers();
    delete m_Dialog.m_pFrameItems;
    m_Dialog.m_pFrameItems = nullptr;
    m_Dialog.m_aItems = {MakeItem(2, MENU_ITEM_BUTTON)};
    // A leftover action is set to show that SetPage clears it and stores the page number even when
    // it cannot build the items.
    m_Dialog.m_nAction = 8;
    m_Dialog.SetPage(3);
    EXPECT_EQ(m_Dialog.m_nPage, 3);
    EXPECT_EQ(m_Dialog.m_nAction, MENU_ACTION_NONE);
    EXPECT_EQ(m_Dialog.m_pItemContainer, nullptr);
}
} // namespace
