// The game's menus on the entry pages, typed one character a frame as the player types: the profile
// name with its trimming, default name and developer codes, the account's login, password and e-mail,
// the character sets and limits, and the construction record that names every item's text.
#include "core/param_text.h"
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_text.h"
#include "game/menus/menus.h"
#include "game/world/game_data.h"
#include "present/nine_patch.h"
#include "present/strings_manager.h"
#include "tests/game/menus/menu_menus_fixture.h"
#include "tests/game/menus/menu_world.h"
#include "tools/file_writers/menu_record_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// These tests call the menus directly, with no window or message queue. A test puts game data in
// place, opens a page with SetPage, feeds it characters, then checks the page reached, the raw
// entry and the stored data. SetPage fills the entry from the stored data, so the data has to be
// set before the page is opened.
class MenuEntryPagesTest : public CMenusFixture
{
protected:
    // Types the text one character a frame.
    void TypeAll(const std::u16string& text)
    {
        // The order matters: each character gets its own frame and is already waiting when
        // RunTextEntry runs. Nothing else in this loop runs the entry.
        for (char16_t c : text)
        {
            m_World.NextFrame();
            m_World.Type(c);
            m_Menus.RunTextEntry();
        }
    }
    // The text, then Return.
    void Enter(const std::u16string& text) { TypeAll(text + u"\r"); }
    // The raw entry, without cursor or mask. Shown() returns the label instead, which ends in "_"
    // and hides a password behind stars.
    std::u16string Entry() { return m_Menus.m_szEntry; }
    std::u16string Shown() { return m_Menus.m_pEntryText->GetText(); }
};

TEST_F(MenuEntryPagesTest, ProfileNames)
{
    // Slot 1 already holds "Ann", so a stored "Ann" means that the typed name was dropped and the
    // old one kept. "Player2" is dropped too, because it is what slot 1 shows when it has no name.
    // Of the fourteen letters a to n, the first twelve are kept.
    const struct
    {
        const char* name;
        std::u16string typed;
        std::u16string stored;
    } cases[] = {{"trimmed", u"  Bob Ray  ", u"Bob Ray"},
                 {"only spaces", u"   ", u"Ann"},
                 {"nothing", u"", u"Ann"},
                 {"the slot's default name", u"Player2", u"Ann"},
                 {"signs and accents", u"\u00C9l\u00EFse-2!", u"\u00C9l\u00EFse-2!"},
                 {"the thirteenth character", u"abcdefghijklmn", u"abcdefghijkl"},
                 {"refused characters", u"a\u00F7b~c", u"abc"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Data.m_nProfileSlot = 1;
        std::u16string ann = u"Ann";
        std::copy(ann.begin(), ann.end() + 1, m_Data.m_aszProfileNames[1]);
        m_Menus.SetPage(MENU_PAGE_PROFILE_NAME);
        ASSERT_NE(m_Menus.m_pEntryText, nullptr);
        // The field opens with just the cursor, although the slot already has a name.
        EXPECT_EQ(Shown(), u"_");
        Enter(c.typed);
        EXPECT_EQ(std::u16string(m_Data.m_aszProfileNames[1]), c.stored);
        EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_PLAY);
        // An ordinary name must not turn the developer on, whether it is stored or dropped.
        EXPECT_EQ(m_Data.m_bDeveloper, 0);
    }
}

// Both codes are typed as profile names. The name code is stored like any other name and sets
// m_bDeveloperCode; the record code leaves that flag at 0 and fills in a finished game for the
// current slot and mode.
TEST_F(MenuEntryPagesTest, DeveloperCodes)
{
    m_Menus.SetPage(MENU_PAGE_PROFILE_NAME);
    Enter(u"devname");
    EXPECT_EQ(std::u16string(m_Data.m_aszProfileNames[0]), u"devname");
    EXPECT_EQ(m_Data.m_bDeveloper, 1);
    EXPECT_EQ(m_Data.m_bDeveloperCode, 1);
    EXPECT_EQ(m_Data.m_bDeveloperAtStart, 1);
    EXPECT_EQ(m_Data.m_aProfiles[0].m_bFinished, 0);

    // Wiping all the data clears the flags set by the first code, so the checks below can pass
    // only through the second one.
    m_Data = HiddenObjectsGameData{};
    m_Data.m_nProfileSlot = 2;
    m_Data.m_nPlayMode = PLAY_MODE_TIMED;
    m_Menus.SetPage(MENU_PAGE_PROFILE_NAME);
    Enter(u"devrec");
    EXPECT_EQ(m_Data.m_bDeveloper, 1);
    EXPECT_EQ(m_Data.m_bDeveloperCode, 0);
    EXPECT_EQ(m_Data.m_bDeveloperAtStart, 1);
    // Records lie three to a play mode, at mode * 3 + slot, so slot 2 of the timed mode is the
    // last of its three.
    const ProfileData& record = m_Data.m_aProfiles[PLAY_MODE_TIMED * 3 + 2];
    EXPECT_EQ(record.m_bStarted, 1);
    EXPECT_EQ(record.m_bFinished, 1);
    EXPECT_EQ(record.m_bCompleted, 1);
    // Made up, so never sent to the score service.
    EXPECT_EQ(record.m_bSent, 1);
    EXPECT_EQ(record.m_PlayTime.m_nHours, 11);
    EXPECT_EQ(record.m_PlayTime.m_nMinutes, 21);
    // At 1800 ticks a minute, or 30 a second, 1680 ticks are 56 seconds, which makes the whole
    // time 11:21:56.
    EXPECT_EQ(record.m_PlayTime.m_fTicks, 1680.0f);

    // A code is matched whole and with its case.
    m_Data = HiddenObjectsGameData{};
    m_Menus.SetPage(MENU_PAGE_PROFILE_NAME);
    Enter(u"Devname");
    EXPECT_EQ(m_Data.m_bDeveloper, 0);
}

TEST_F(MenuEntryPagesTest, TheAccountFromLoginToEmail)
{
    std::u16string stored = u"old";
    std::copy(stored.begin(), stored.end() + 1, m_Data.m_szLogin);
    m_Menus.SetPage(MENU_PAGE_LOGIN);
    EXPECT_EQ(Entry(), u"old");
    // Three back characters remove the three letters of "old", so the Return that Enter adds meets
    // an empty entry.
    Enter(u"\b\b\b");
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_LOGIN); // an empty login stays
    Enter(u"Bob 7");                             // no space in a login
    EXPECT_EQ(std::u16string(m_Data.m_szLogin), u"Bob7");
    ASSERT_EQ(m_Menus.m_nPage, MENU_PAGE_PASSWORD);

    EXPECT_EQ(Entry(), u"");
    TypeAll(u"se cret");
    // The password is shown masked, stored as typed.
    EXPECT_EQ(Shown(), u"*******_");
    EXPECT_EQ(Entry(), u"se cret");
    // Going back drops the half-typed password, while the login is filled in again from the stored
    // data. Validate then takes that login without any more typing, as Return would.
    m_Menus.Previous();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_LOGIN);
    EXPECT_EQ(Entry(), u"Bob7");
    m_Menus.Validate();
    ASSERT_EQ(m_Menus.m_nPage, MENU_PAGE_PASSWORD);
    EXPECT_EQ(Entry(), u"");
    Enter(u"se cret");
    EXPECT_EQ(std::u16string(m_Data.m_szPassword), u"se cret");
    ASSERT_EQ(m_Menus.m_nPage, MENU_PAGE_EMAIL);

    const struct
    {
        std::u16string typed;
        bool accepted;
    } addresses[] = {
        {u"a@b.c", true}, {u"a@b.", false}, {u"ab.cd", false}, {u"a@b@c.d", false}, {u"a_b+c-d@e.fg", true}};
    for (const auto& address : addresses)
    {
        SCOPED_TRACE(std::string(address.typed.begin(), address.typed.end()));
        // The previous round may have left an accepted address and a started online step. The
        // address is cleared before SetPage, which would otherwise put it in the entry and have
        // the new one typed after it.
        m_Menus.m_nOnlineStep = 0;
        m_Data.m_szEmail[0] = 0;
        m_Menus.SetPage(MENU_PAGE_EMAIL);
        Enter(address.typed);
        EXPECT_EQ(m_Menus.m_nPage, address.accepted ? MENU_PAGE_SENDING_ACCOUNT : MENU_PAGE_EMAIL);
        EXPECT_EQ(m_Menus.m_nOnlineStep, address.accepted ? 1u : 0u);
        EXPECT_EQ(std::u16string(m_Data.m_szEmail), address.accepted ? address.typed : u"");
        if (!address.accepted)
        {
            // A refused address stays in the entry for the player to correct, and nothing is
            // stored.
            EXPECT_EQ(Entry(), address.typed);
        }
    }
}

TEST_F(MenuEntryPagesTest, LimitsAndSizingTextsOfTheFields)
{
    const struct
    {
        MenuPage page;
        uint32_t limit;
        // The text the field is measured with: one "W" more than the limit, as the shown text ends
        // in a cursor, unless that is too wide. Thirteen take 13 * 20 = 260 units and fit; 33
        // would take 660, while 32 take 640.
        std::u16string sizing;
    } cases[] = {{MENU_PAGE_PROFILE_NAME, 12, std::u16string(13, u'W')},
                 {MENU_PAGE_LOGIN, 12, std::u16string(13, u'W')},
                 {MENU_PAGE_PASSWORD, 12, std::u16string(13, u'W')},
                 // 33 of 20 units pass the field's 652: cut to 32.
                 {MENU_PAGE_EMAIL, 32, std::u16string(32, u'W')}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        m_Menus.SetPage(c.page);
        MenuItem field = *MenuItemRecord(MENU_ID_FIELD);
        EXPECT_EQ(m_Menus.GetItemWidth(&field), 652);
        EXPECT_EQ(m_Menus.GetItemLines(&field), 2);
        WCHAR text[MENU_ENTRY_SIZE];
        // The last argument asks for the sizing text; with false the call gives the item's actual
        // text, as the Text helper below uses it.
        EXPECT_EQ(m_Menus.GetItemText(&field, text, MENU_ENTRY_SIZE, true), RESULT_OK);
        EXPECT_EQ(std::u16string(text), c.sizing);
        // One character more than the limit is typed, and the entry must stop at the limit. The
        // letter "a" is allowed on all four pages.
        TypeAll(std::u16string(c.limit + 1, u'a'));
        EXPECT_EQ(Entry(), std::u16string(c.limit, u'a'));
    }
}

TEST_F(MenuEntryPagesTest, TheRecordMustNameEveryItemText)
{
    // One count is too low and the other too high: the record must match exactly, and extra texts
    // are refused as well as absent ones.
    for (uint32_t count : {106u, 108u})
    {
        CMenus menus(m_World.Private());
        // The error text is cleared first, so the message checked below comes from this read and
        // not from the round before.
        m_World.Private()->m_szLastError[0] = 0;
        EXPECT_EQ(ReadRecord(menus, MenuRecord(count)), RESULT_FAIL);
        EXPECT_EQ(std::u16string(m_World.Private()->m_szLastError),
                  u"The commons line count changed,\na new construction must be made");
    }
    CMenus menus(m_World.Private());
    std::string shortRecord = MenuRecord(MENU_TEXT_COUNT);
    // The count is right this time but the last byte is gone, so the read fails at the end of the
    // data. Item texts then come back as MISSING_STRING.
    shortRecord.pop_back();
    EXPECT_EQ(ReadRecord(menus, shortRecord), RESULT_FAIL);
    EXPECT_EQ(std::u16string(menus.ItemString(2)), MISSING_STRING);

    EXPECT_EQ(m_Menus.m_fBorderSize, 12.0f);
    EXPECT_EQ(m_Menus.m_nClickSound, MENU_NO_SOUND);
    EXPECT_EQ(std::u16string(m_Menus.ItemString(0x30)), u"Player2");
    // MENU_TEXT_COUNT is one past the last valid index, and the lookup must answer with
    // MISSING_STRING rather than read beyond the table.
    m_Menus.m_pItemTexts[0x30] = MENU_TEXT_COUNT;
    EXPECT_EQ(std::u16string(m_Menus.ItemString(0x30)), MISSING_STRING);
}
} // namespace

namespace
{
// GetItemText fills the buffer even when it returns RESULT_FAIL, which is the usual result for the
// items here and does not mean that the text is absent. The entry field returns RESULT_OK.
std::u16string Text(CMenus& menus, uint32_t id, ResultCode expected = RESULT_FAIL)
{
    WCHAR text[MENU_ENTRY_SIZE];
    EXPECT_EQ(menus.GetItemText(MenuItemRecord(id), text, MENU_ENTRY_SIZE, false), expected);
    return text;
}

TEST_F(MenuEntryPagesTest, ItemTextsWithPlayTimesAccountAndProfileNames)
{
    ProfileData& normal = m_Data.m_aProfiles[PLAY_MODE_NORMAL * 3];
    normal.m_bStarted = 1;
    // The fields run ticks, minutes, hours. 45 ticks are 1.5 seconds and show as 02, giving
    // 01:07:02.
    normal.m_PlayTime = PlayTime{45.0f, 7, 1};
    ProfileData& timed = m_Data.m_aProfiles[PLAY_MODE_TIMED * 3];
    // 1800 ticks are a full minute, which carries 59 minutes over to 01:00:00. The timed items
    // show the best time, the normal ones the play time.
    timed.m_BestTime = PlayTime{1800.0f, 59, 0};
    EXPECT_EQ(Text(m_Menus, 0x0D), u"T3|(01:07:02)");
    EXPECT_EQ(Text(m_Menus, 0x0E), u"T4|(01:00:00)");
    timed.m_BestTime = PlayTimeNone();
    EXPECT_EQ(Text(m_Menus, 0x0F), u"T5|(00:00:00)");
    // A damaged time counts as none.
    normal.m_PlayTime.m_fTicks = std::numeric_limits<float>::infinity();
    // Only the ticks are damaged, so the hours and minutes still show.
    EXPECT_EQ(Text(m_Menus, 0x0C), u"T2|(01:07:01)");

    std::copy_n(u"bob", 4, m_Data.m_szLogin);
    std::copy_n(u"b@c.de", 7, m_Data.m_szEmail);
    EXPECT_EQ(Text(m_Menus, MENU_ID_ACCOUNT_TEXT), u"T0|bob\nb@c.de");
    EXPECT_EQ(Text(m_Menus, 0x30), u"Player2");
    std::copy_n(u"Zoe", 4, m_Data.m_aszProfileNames[1]);
    EXPECT_EQ(Text(m_Menus, 0x30), u"Zoe");
    EXPECT_EQ(Text(m_Menus, 0x40), u"T4");

    m_Menus.SetPage(MENU_PAGE_LOGIN);
    EXPECT_EQ(Text(m_Menus, MENU_ID_FIELD, RESULT_OK), u"bob");
    m_Menus.SetPage(MENU_PAGE_EMAIL);
    EXPECT_EQ(Text(m_Menus, MENU_ID_FIELD, RESULT_OK), u"b@c.de");
    m_Menus.SetPage(MENU_PAGE_PASSWORD);
    EXPECT_EQ(Text(m_Menus, MENU_ID_FIELD, RESULT_OK), u"");

    // The shown page turns the line-break symbol into a new line.
    normal.m_PlayTime.m_fTicks = 45.0f;
    m_Menus.SetPage(MENU_PAGE_PLAY);
    C3DContainer* item = m_Menus.m_pItemContainer->FindById(0x0D);
    ASSERT_NE(item, nullptr);
    CList* children = item->GetChildren();
    // The cast relies on the item's first child being its text label.
    auto* label = static_cast<C3DContainerText*>(children->GetFirst());
    EXPECT_EQ(std::u16string(label->GetText()), u"T3\n(01:07:02)");
}

TEST_F(MenuEntryPagesTest, BackNextAndPreviousSteps)
{
    const struct
    {
        MenuPage from;
        MenuPage back;
    } cases[] = {{MENU_PAGE_OPTIONS_INGAME, MENU_PAGE_PAUSE},
                 {MENU_PAGE_ERASE_PROFILE, MENU_PAGE_PROFILES},
                 {MENU_PAGE_SPARE, MENU_PAGE_PLAY},
                 {MENU_PAGE_PROFILE_NAME, MENU_PAGE_PROFILES},
                 {MENU_PAGE_SENDING_SCORES, MENU_PAGE_ACCOUNT},
                 {MENU_PAGE_SCORES_SENT, MENU_PAGE_MAIN},
                 {MENU_PAGE_USER_ACCEPTED_1, MENU_PAGE_MAIN},
                 {MENU_PAGE_LOGIN_REFUSED, MENU_PAGE_LOGIN},
                 {MENU_PAGE_EMAIL_REFUSED, MENU_PAGE_EMAIL},
                 {MENU_PAGE_LANGUAGE, MENU_PAGE_OPTIONS},
                 {MENU_PAGE_QUIT, MENU_PAGE_MAIN}};
    for (const auto& c : cases)
    {
        // Each page is opened straight from the one before, so the page that Back leads to depends
        // on the current page and not on the path taken to it.
        m_Menus.SetPage(c.from);
        m_Menus.Back();
        EXPECT_EQ(m_Menus.m_nPage, c.back) << c.from;
    }
    // An unsent finished record offers the scores after an accepted account.
    m_Data.m_aProfiles[4].m_bFinished = 1;
    m_Menus.SetPage(MENU_PAGE_USER_ACCEPTED_2);
    m_Menus.Back();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_OFFER_SCORES);
    // Leaving the sending page must also reset the online step, here from 3 to 0.
    m_Menus.m_nOnlineStep = 3;
    m_Menus.SetPage(MENU_PAGE_SENDING_ACCOUNT);
    m_Menus.Back();
    EXPECT_EQ(m_Menus.m_nOnlineStep, 0u);

    m_Menus.SetPage(MENU_PAGE_PROFILES);
    m_Menus.Validate();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_PLAY);
    // On the play page Validate has nothing to confirm and the page stays.
    m_Menus.Validate();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_PLAY);
    m_Menus.SetPage(MENU_PAGE_EMAIL);
    m_Menus.Previous();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_PASSWORD);
    m_Menus.Previous();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_LOGIN);
    // The login is the first of the three entries, so Previous has nowhere further to go.
    m_Menus.Previous();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_LOGIN);
}
} // namespace
