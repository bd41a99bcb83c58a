/*
 * Drives the platform selection dialog without a user and checks what it shows and what it writes
 * back. Each test fills a PlatformChoice and hands Run a callback; SelectPlatform calls it with
 * the dialog window, and the callback reads or works the controls through window messages. The
 * lists come from the modules registered in the fixture's world, or from the full tables when no
 * world is passed. After the dialog has ended, the tests compare the result code and the choice
 * with what the presses should have produced.
 */
#include "app/select_platform.h"
#include "tests/app/builtin_choice.h"

#include "core/module_registry.h"
#include "core/platform_tables.h"
#include "core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A copy of a combo box's state. It owns its strings, so tests can check it after the dialog is
// gone. The selection is a row number counted from 0, or CB_ERR (-1) when no row is selected.
struct CListView
{
    std::vector<std::u16string> m_listText;
    std::vector<LPARAM> m_listData;
    LRESULT m_nSelected;
    bool m_bEnabled;
};

// Reads the rows in display order, so index i in both vectors belongs to row i. It has to run
// inside the driver callback, while the dialog window exists.
CListView ReadList(HWND dialog, int id)
{
    CListView view;
    const LRESULT count = SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        const WPARAM index = static_cast<WPARAM>(i);
        // CB_GETLBTEXTLEN leaves out the terminator, but CB_GETLBTEXT writes it. For "16 bits" the
        // length is 7, the buffer has 8 units, and the pop_back below brings the string back to 7
        // so that it compares equal to a literal.
        std::u16string text(
            static_cast<size_t>(SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, index, 0)) + 1, u'\0');
        SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
        text.pop_back();
        view.m_listText.push_back(text);
        view.m_listData.push_back(SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, index, 0));
    }
    view.m_nSelected = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    view.m_bEnabled = IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
    return view;
}

std::u16string TextOf(HWND dialog, int id)
{
    // Room for 63 units and the terminator; GetWindowTextW cuts off longer text. The returned
    // string ends at the first zero, so a control without text gives an empty string.
    WCHAR text[64] = {};
    GetWindowTextW(GetDlgItem(dialog, id), text, 64);
    return text;
}

// Takes a row, not a module id. In Win32, CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the
// dialog gets no notice of this and has to read the selection when it saves.
void Choose(HWND dialog, int id, int index)
{
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// BM_CLICK acts like a mouse click: an automatic check box changes its state and the parent gets
// BN_CLICKED. It is sent, not posted, so the click has been handled when this returns.
void Press(HWND dialog, int id)
{
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

// Compares field by field with EXPECT, so one failing run reports all the fields that differ. The
// world is compared by address. A new field in PlatformChoice needs a line here, or a change to it
// goes unnoticed.
void ExpectSameChoice(const PlatformChoice& a, const PlatformChoice& b)
{
    EXPECT_EQ(a.m_bAskOnStart, b.m_bAskOnStart);
    EXPECT_EQ(a.m_n3DId, b.m_n3DId);
    EXPECT_EQ(a.m_nAudioId, b.m_nAudioId);
    EXPECT_EQ(a.m_nInputId, b.m_nInputId);
    EXPECT_EQ(a.m_nNetworkId, b.m_nNetworkId);
    EXPECT_EQ(a.m_nWidth, b.m_nWidth);
    EXPECT_EQ(a.m_nHeight, b.m_nHeight);
    EXPECT_EQ(a.m_nColorDepth, b.m_nColorDepth);
    EXPECT_EQ(a.m_bFullscreen, b.m_bFullscreen);
    EXPECT_EQ(a.m_bResizable, b.m_bResizable);
    EXPECT_EQ(a.m_bVSync, b.m_bVSync);
    EXPECT_EQ(a.m_bForceSettings, b.m_bForceSettings);
    EXPECT_EQ(a.m_nLockedControls, b.m_nLockedControls);
    EXPECT_EQ(a.m_nRotation, b.m_nRotation);
    EXPECT_EQ(a.m_pWorld, b.m_pWorld);
}

class SelectPlatformTest : public ::testing::Test
{
protected:
    // The program's registrations: two renderers, one audio and one network module.
    void SetUp() override
    {
        // The order of registration matters: the tests expect renderer id 2 in row 0 and id 4 in
        // row 1. No input module is registered, which leaves the input list with "-Disabled-"
        // alone.
        ASSERT_EQ(RegisterModule(&m_world, MODULE_3D, &RendererTable[2], nullptr, nullptr), RESULT_OK);
        ASSERT_EQ(RegisterModule(&m_world, MODULE_3D, &RendererTable[4], nullptr, nullptr), RESULT_OK);
        ASSERT_EQ(RegisterModule(&m_world, MODULE_AUDIO, &AudioTable[2], nullptr, nullptr), RESULT_OK);
        ASSERT_EQ(RegisterModule(&m_world, MODULE_NETWORK, &NetworkTable[1], nullptr, nullptr), RESULT_OK);
    }
    void TearDown() override { SetDialogDriver(nullptr); }

    // Installs the driver for a single call of SelectPlatform and removes it afterwards, so that
    // it can't act on a later dialog. With withWorld false the dialog gets a null world.
    ResultCode Run(PlatformChoice* choice, DialogDriver driver, bool withWorld = true)
    {
        SetDialogDriver(std::move(driver));
        const ResultCode result = SelectPlatform(choice, nullptr, withWorld ? &m_world : nullptr);
        SetDialogDriver(nullptr);
        return result;
    }

    // GoogleTest builds a new fixture for each test, so registrations made in one test don't show
    // up in the next.
    CWorld m_world;
};
} // namespace

TEST_F(SelectPlatformTest, ListsHoldTheRegisteredModules)
{
    PlatformChoice choice = BuiltInChoice();
    // Id 4 sits in row 1 here, so the selection check below fails if an id is mistaken for a row.
    choice.m_n3DId = 4;
    std::vector<CListView> lists;
    // The driver presses no button. The lists are copied while the dialog is up, and the result
    // code doesn't matter here.
    Run(&choice,
        [&lists](HWND dialog)
        {
            for (int id : {IDC_PLATFORM_RENDERER, IDC_PLATFORM_AUDIO, IDC_PLATFORM_INPUT,
                           IDC_PLATFORM_NETWORK, IDC_PLATFORM_COLOR_DEPTH})
                lists.push_back(ReadList(dialog, id));
        });
    // Has to be an ASSERT: if the driver didn't run, the vector is empty and the indexing below
    // would be out of range.
    ASSERT_EQ(lists.size(), 5u);
    const CListView& renderer = lists[0];
    EXPECT_EQ(renderer.m_listText, (std::vector<std::u16string>{u"DirectX 8.1", u"OpenGL 1.2"}));
    EXPECT_EQ(renderer.m_listData, (std::vector<LPARAM>{2, 4}));
    EXPECT_EQ(renderer.m_nSelected, 1);
    EXPECT_TRUE(renderer.m_bEnabled);

    // Row 0 is "-Disabled-" with id 0, so the one registered module is in row 1. The renderer list
    // above has no such row.
    EXPECT_EQ(lists[1].m_listText, (std::vector<std::u16string>{u"-Disabled-", u"DirectX Audio 8.1"}));
    EXPECT_EQ(lists[1].m_listData, (std::vector<LPARAM>{0, 2}));
    EXPECT_EQ(lists[1].m_nSelected, 1);
    EXPECT_TRUE(lists[1].m_bEnabled);
    // Nothing but "-Disabled-": the list is disabled.
    EXPECT_EQ(lists[2].m_listText, (std::vector<std::u16string>{u"-Disabled-"}));
    EXPECT_EQ(lists[2].m_nSelected, 0);
    EXPECT_FALSE(lists[2].m_bEnabled);
    EXPECT_EQ(lists[3].m_listText, (std::vector<std::u16string>{u"-Disabled-", u"Default OS Network"}));
    EXPECT_EQ(lists[3].m_nSelected, 1);
    EXPECT_TRUE(lists[3].m_bEnabled);

    EXPECT_EQ(lists[4].m_listText, (std::vector<std::u16string>{u"16 bits", u"32 bits"}));
    // The item data is the index of the depth, not the number of bits: 0 for 16 bits, 1 for 32
    // bits.
    EXPECT_EQ(lists[4].m_listData, (std::vector<LPARAM>{0, 1}));
    EXPECT_EQ(lists[4].m_nSelected, 1);
}

TEST_F(SelectPlatformTest, AudioIdZeroKeepsDisabledSelected)
{
    PlatformChoice choice = BuiltInChoice();
    choice.m_nAudioId = 0;
    // Neither a row nor CB_ERR (-1), so the value can't be taken for an answer from the list.
    LRESULT selected = -2;
    Run(&choice, [&selected](HWND dialog) { selected = ReadList(dialog, IDC_PLATFORM_AUDIO).m_nSelected; });
    EXPECT_EQ(selected, 0);
}

TEST_F(SelectPlatformTest, ResolutionLabelsShowTheRatioAndTheSizeLevel)
{
    PlatformChoice choice = BuiltInChoice();
    CListView list;
    Run(&choice, [&list](HWND dialog) { list = ReadList(dialog, IDC_PLATFORM_RESOLUTION); });
    ASSERT_EQ(list.m_listText.size(), RESOLUTION_TABLE_SIZE);
    struct Case
    {
        size_t m_nRow;
        const char16_t* m_szLabel;
    };
    // The label counts from 1 while the row counts from 0, so row 3 starts with "04-". The ratio
    // is height divided by width, with a decimal comma: 480 / 320 gives 1,50 and 1080 / 1920 =
    // 0.5625 gives 0,56. The last digit is the size level, which in these cases falls from 2 to 0
    // as the sizes grow.
    const Case cases[] = {
        {0, u"01- 200 x 200 - [1,00] 2"},    {3, u"04- 320 x 480 - [1,50] 1"},
        {9, u"10- 640 x 480 - [0,75] 1"},    {16, u"17- 1024 x 768 - [0,75] 0"},
        {20, u"21- 1920 x 1080 - [0,56] 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.m_listText[c.m_nRow], c.m_szLabel);
    // The item data of a resolution is its own row, with no gaps, so row and table index agree.
    for (size_t i = 0; i < list.m_listData.size(); ++i)
        EXPECT_EQ(list.m_listData[i], static_cast<LPARAM>(i));
    // Row 16 is 1024 x 768, as the label case above shows.
    EXPECT_EQ(list.m_nSelected, 16);
}

TEST_F(SelectPlatformTest, SaveAndLaunchWritesTheChoiceBack)
{
    PlatformChoice choice = BuiltInChoice();
    // Taken before the run, so fields that the driver doesn't touch are checked for staying as
    // they were.
    const PlatformChoice before = choice;
    const ResultCode result = Run(&choice,
                                  [](HWND dialog)
                                  {
                                      // Rows turn into values on saving: renderer row 1 is id 4,
                                      // resolution row 12 is 800 x 600, depth row 0 is 16 bits and
                                      // network row 0 is id 0. Launch must come last, since it
                                      // saves the controls as they stand.
                                      Choose(dialog, IDC_PLATFORM_RENDERER, 1);
                                      Choose(dialog, IDC_PLATFORM_RESOLUTION, 12);
                                      Choose(dialog, IDC_PLATFORM_COLOR_DEPTH, 0);
                                      Choose(dialog, IDC_PLATFORM_NETWORK, 0);
                                      Press(dialog, IDC_PLATFORM_FULLSCREEN);
                                      Press(dialog, IDC_PLATFORM_FORCE_SETTINGS);
                                      Press(dialog, IDC_PLATFORM_LAUNCH);
                                  });
    EXPECT_EQ(result, RESULT_OK);
    PlatformChoice expected = before;
    expected.m_n3DId = 4;
    expected.m_nWidth = 800;
    expected.m_nHeight = 600;
    expected.m_nColorDepth = 16;
    expected.m_nNetworkId = 0;
    expected.m_bFullscreen = 0;
    expected.m_bForceSettings = 1;
    // Saving also stores the world that was passed to the dialog.
    expected.m_pWorld = &m_world;
    ExpectSameChoice(choice, expected);
}

TEST_F(SelectPlatformTest, ExitOrCloseLeavesTheChoiceUntouched)
{
    // Three ways to end without saving: the exit button, closing the window, and a driver that
    // returns without ending the dialog. The last one must count as a refusal too.
    void (*const endings[])(HWND) = {
        [](HWND dialog) { Press(dialog, IDC_PLATFORM_EXIT); },
        [](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); },
        [](HWND) {},
    };
    for (auto end : endings)
    {
        PlatformChoice choice = BuiltInChoice();
        const PlatformChoice before = choice;
        const ResultCode result = Run(&choice,
                                      [end](HWND dialog)
                                      {
                                          // Changes come first, so a dialog that wrote to the
                                          // choice before launch was pressed would fail the
                                          // comparison below.
                                          Choose(dialog, IDC_PLATFORM_RENDERER, 1);
                                          Choose(dialog, IDC_PLATFORM_RESOLUTION, 0);
                                          Press(dialog, IDC_PLATFORM_FULLSCREEN);
                                          end(dialog);
                                      });
        EXPECT_EQ(result, RESULT_FAIL);
        // This covers m_pWorld as well: a refused dialog must not store the world either.
        ExpectSameChoice(choice, before);
    }
}

TEST_F(SelectPlatformTest, SizeOrDepthOutsideTheTablesIsKept)
{
    // Neither 1000 x 700 nor 24 bits has a row in the lists.
    PlatformChoice choice = BuiltInChoice();
    choice.m_nWidth = 1000;
    choice.m_nHeight = 700;
    choice.m_nColorDepth = 24;
    // Starts at 0, a valid row, so the checks for CB_ERR can't pass unless the driver has run.
    LRESULT resolution = 0, depth = 0;
    const ResultCode result = Run(&choice,
                                  [&](HWND dialog)
                                  {
                                      resolution = ReadList(dialog, IDC_PLATFORM_RESOLUTION).m_nSelected;
                                      depth = ReadList(dialog, IDC_PLATFORM_COLOR_DEPTH).m_nSelected;
                                      Press(dialog, IDC_PLATFORM_LAUNCH);
                                  });
    // With no row selected, launch still succeeds and has to keep the old values instead of
    // looking up row -1.
    EXPECT_EQ(resolution, CB_ERR);
    EXPECT_EQ(depth, CB_ERR);
    EXPECT_EQ(result, RESULT_OK);
    EXPECT_EQ(choice.m_nWidth, 1000);
    EXPECT_EQ(choice.m_nHeight, 700);
    EXPECT_EQ(choice.m_nColorDepth, 24);
}

TEST_F(SelectPlatformTest, LockedControlBitsDisableTheirControls)
{
    // An input module too, so that the input list is enabled unless locked.
    ASSERT_EQ(RegisterModule(&m_world, MODULE_INPUT, &InputTable[1], nullptr, nullptr), RESULT_OK);
    struct Case
    {
        uint32_t m_nBit;
        int m_nControl;
    };
    // One bit at a time with the control it should disable. The last row sets no bit and names no
    // control, so all ten controls listed below must then be enabled.
    const Case cases[] = {
        {PLATFORM_LOCK_INPUT, IDC_PLATFORM_INPUT},
        {PLATFORM_LOCK_AUDIO, IDC_PLATFORM_AUDIO},
        {PLATFORM_LOCK_NETWORK, IDC_PLATFORM_NETWORK},
        {PLATFORM_LOCK_RENDERER, IDC_PLATFORM_RENDERER},
        {PLATFORM_LOCK_RESOLUTION, IDC_PLATFORM_RESOLUTION},
        {PLATFORM_LOCK_COLOR_DEPTH, IDC_PLATFORM_COLOR_DEPTH},
        {PLATFORM_LOCK_FULLSCREEN, IDC_PLATFORM_FULLSCREEN},
        {0, 0},
    };
    const int controls[] = {IDC_PLATFORM_INPUT,      IDC_PLATFORM_AUDIO,          IDC_PLATFORM_NETWORK,
                            IDC_PLATFORM_RENDERER,   IDC_PLATFORM_RESOLUTION,     IDC_PLATFORM_COLOR_DEPTH,
                            IDC_PLATFORM_FULLSCREEN, IDC_PLATFORM_FORCE_SETTINGS, IDC_PLATFORM_LAUNCH,
                            IDC_PLATFORM_EXIT};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_nBit);
        PlatformChoice choice = BuiltInChoice();
        choice.m_nLockedControls = c.m_nBit;
        Run(&choice,
            [&](HWND dialog)
            {
                // Checks both directions: the control of the current bit is disabled and the
                // others stay enabled. With PLATFORM_LOCK_AUDIO, for instance, a disabled network
                // list fails as much as an enabled audio list.
                for (int id : controls)
                    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, id)) == FALSE, id == c.m_nControl) << id;
                // Made disabled, whatever the bits say.
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PLATFORM_DONT_ASK)));
                EXPECT_EQ(TextOf(dialog, IDC_PLATFORM_LAUNCH), u"SAVE AND LAUNCH");
            });
    }
}

TEST_F(SelectPlatformTest, SaveAndExitBitRenamesTheFirstButton)
{
    PlatformChoice choice = BuiltInChoice();
    // The lock bit is set along with the rename bit to show that neither stops the button from
    // saving.
    choice.m_nLockedControls = PLATFORM_SAVE_AND_EXIT | PLATFORM_LOCK_DONT_ASK;
    std::u16string text;
    const ResultCode result = Run(&choice,
                                  [&text](HWND dialog)
                                  {
                                      text = TextOf(dialog, IDC_PLATFORM_LAUNCH);
                                      // The button keeps its control id under the new text, and
                                      // pressing it still ends in RESULT_OK.
                                      Press(dialog, IDC_PLATFORM_LAUNCH);
                                  });
    EXPECT_EQ(text, u"SAVE AND EXIT");
    EXPECT_EQ(result, RESULT_OK);
}

TEST_F(SelectPlatformTest, DontAskMeAgainMirrorsAskOnStart)
{
    // The box says the opposite of the flag: ask 0 shows a tick, ask 1 shows none. Saving has to
    // turn it round again, so the flag comes back as it went in.
    for (uint8_t ask : {0, 1})
    {
        SCOPED_TRACE(ask);
        PlatformChoice choice = BuiltInChoice();
        choice.m_bAskOnStart = ask;
        // Not a button state, so it differs from both expected values if the driver doesn't run.
        UINT ticked = 99;
        Run(&choice,
            [&ticked](HWND dialog)
            {
                ticked = IsDlgButtonChecked(dialog, IDC_PLATFORM_DONT_ASK);
                Press(dialog, IDC_PLATFORM_LAUNCH);
            });
        EXPECT_EQ(ticked, ask != 0 ? static_cast<UINT>(BST_UNCHECKED) : static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(choice.m_bAskOnStart, ask);
    }
}

TEST_F(SelectPlatformTest, WithoutAWorldTheListsHoldTheWholeCatalogue)
{
    PlatformChoice choice = BuiltInChoice();
    std::vector<CListView> lists;
    const ResultCode result = Run(
        &choice,
        [&lists](HWND dialog)
        {
            for (int id :
                 {IDC_PLATFORM_RENDERER, IDC_PLATFORM_AUDIO, IDC_PLATFORM_INPUT, IDC_PLATFORM_NETWORK})
                lists.push_back(ReadList(dialog, id));
            // In the full tables the row equals the id, so row 9 saves renderer id 9 and input row
            // 2 saves id 2. With a world, id 4 was in row 1.
            Choose(dialog, IDC_PLATFORM_RENDERER, 9);
            Choose(dialog, IDC_PLATFORM_INPUT, 2);
            Press(dialog, IDC_PLATFORM_LAUNCH);
        },
        false);
    ASSERT_EQ(lists.size(), 4u);
    ASSERT_EQ(lists[0].m_listText.size(), RENDERER_TABLE_SIZE);
    EXPECT_EQ(lists[0].m_listText[0], u"DirectX 10.0");
    EXPECT_EQ(lists[0].m_listText[9], u"Flash AS3");
    EXPECT_EQ(lists[0].m_nSelected, 2);
    EXPECT_EQ(lists[1].m_listText.size(), AUDIO_TABLE_SIZE);
    EXPECT_EQ(lists[1].m_nSelected, 2);
    // The same input list that is disabled with the fixture's world is enabled here, because its
    // rows no longer depend on registration.
    EXPECT_EQ(lists[2].m_listText.size(), INPUT_TABLE_SIZE);
    EXPECT_EQ(lists[2].m_nSelected, 0);
    EXPECT_TRUE(lists[2].m_bEnabled);
    EXPECT_EQ(lists[3].m_nSelected, 1);
    EXPECT_EQ(result, RESULT_OK);
    EXPECT_EQ(choice.m_n3DId, 9);
    EXPECT_EQ(choice.m_nInputId, 2);
    // The null world is stored just as a real one would be.
    EXPECT_EQ(choice.m_pWorld, nullptr);
}
