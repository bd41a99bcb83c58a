// The game's menu pages: which items each page shows for the state of the game, with their reported
// ids, states and parts, and the navigation buttons of each page.
#include "game/menus/menu_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// "id" in hex, then "=reported" when it reports another id, "/state" when not normal and "[parts]".
std::string Describe(MenuPage page, const MenuPageState& state)
{
    // BuildPageItems fills the array from its start and returns how many items it wrote; the
    // entries past that count are not read here.
    MenuItem items[MENU_PAGE_CAPACITY];
    const uint32_t n = BuildPageItems(page, state, items);
    std::string out;
    for (uint32_t i = 0; i < n; ++i)
    {
        // The buffer holds the longest text an item can give: a space, eight hex digits of id, "="
        // with eight more, "/" with up to ten decimal digits and eight hex digits in brackets make
        // 39 characters and the terminator. Each call below counts on the length so far staying
        // under 64, as it passes the rest of the buffer as its size.
        char text[64];
        const MenuItem& item = items[i];
        int length = std::snprintf(text, sizeof text, "%s%x", i == 0 ? "" : " ", item.m_nId);
        // An item with no id of its own to report holds -1 here, so "c=38" means that item c
        // reports 38, while a plain "c" means that nothing replaces its id.
        if (item.m_nReportedId != -1)
            length += std::snprintf(text + length, sizeof text - length, "=%x", item.m_nReportedId);
        // The state is written in decimal, unlike the id and the parts, which are in hex.
        if (item.m_nState != 0)
            length += std::snprintf(text + length, sizeof text - length, "/%u", item.m_nState);
        // The parts come last, so the length is not carried on after them.
        if (item.m_nParts != 0)
            std::snprintf(text + length, sizeof text - length, "[%x]", item.m_nParts);
        out += text;
    }
    return out;
}

using StateSetup = std::function<void(MenuPageState&)>;

TEST(MenuPages, ItemsOfEachPageByState)
{
    // The returned setup runs only after this lambda has ended, so it keeps copies of the slot and
    // the mode; references to them would dangle.
    const auto started = [](uint32_t slot, uint32_t mode)
    { return [=](MenuPageState& s) { s.m_aRecords[slot][mode].m_bStarted = true; }; };
    // Each row names a page, the changes made to a default state and the text that Describe must
    // give. Items are compared in order, so a moved item fails a row just as a missing one does.
    const struct
    {
        const char* name;
        MenuPage page;
        StateSetup setup;
        const char* items;
    } cases[] = {
        {"main, nothing offered, a console", MENU_PAGE_MAIN, [](MenuPageState& s) { s.m_nPlatform = 2; },
         "2[10000] 6 7"},
        {"main on the desktop", MENU_PAGE_MAIN, [](MenuPageState&) {}, "2[10000] 6 7 9"},
        {"main with online scores, more games", MENU_PAGE_MAIN,
         [](MenuPageState& s)
         {
             // Item 3 comes with the online scores and item 8 with the further games. Item 9 stays
             // for platform 1, though the first row loses it for platform 2.
             s.m_bOnlineScores = s.m_bMoreGames = true;
             s.m_nPlatform = 1;
         },
         "2[10000] 3 6 7 8 9"},
        {"main with a registered account", MENU_PAGE_MAIN,
         [](MenuPageState& s) { s.m_bOnlineScores = s.m_bRegistered = true; }, "2[10000] 3[440000] 6 7 9"},
        {"pause", MENU_PAGE_PAUSE, [](MenuPageState&) {}, "12 13 7 11"},
        {"pause in bonus play", MENU_PAGE_PAUSE, [](MenuPageState& s) { s.m_nPlayMode = 2; },
         "12 13 7 10 11"},
        {"play, nothing started", MENU_PAGE_PLAY, [](MenuPageState& s) { s.m_nSlot = 1; },
         "30=6[230000] c[110000] 10/2"},
        {"play, a normal game started", MENU_PAGE_PLAY, started(0, 0), "2f=6[230000] d[990000] 10/2"},
        {"play, a normal game finished, timed play", MENU_PAGE_PLAY,
         [](MenuPageState& s)
         {
             // The flags are started, finished and completed, in that order. The finished normal
             // game turns item d into c reporting 38, and the completed flag takes state 2 off
             // item 10.
             s.m_aRecords[0][0] = {true, true, true};
             s.m_bTimedMode = true;
         },
         "2f=6[230000] c=38[9d0000] e[110000] 10"},
        {"play, a timed game started and one completed before", MENU_PAGE_PLAY,
         [](MenuPageState& s)
         {
             s.m_bTimedMode = true;
             // Completed without finished: a new timed game is under way, giving item f, and the
             // earlier completion alone is enough to keep item 10 in its normal state.
             s.m_aRecords[0][1] = {true, false, true};
         },
         "2f=6[230000] c[110000] f[990000] 10"},
        {"play, a finished timed game", MENU_PAGE_PLAY,
         [](MenuPageState& s)
         {
             s.m_bTimedMode = true;
             // The reverse of the row above: finished but not completed, so item e reports 39 and
             // item 10 keeps state 2.
             s.m_aRecords[0][1] = {true, true, false};
         },
         "2f=6[230000] c[110000] e=39[9d0000] 10/2"},
        {"play for the developer", MENU_PAGE_PLAY, [](MenuPageState& s) { s.m_bDeveloper = true; },
         "2f=6[230000] c[110000] 10"},
        {"options, one language, windowed", MENU_PAGE_OPTIONS,
         [](MenuPageState& s) { s.m_nLanguageCount = 1; }, "27 28 29 2e 2b"},
        {"options, two languages, full screen, legals", MENU_PAGE_OPTIONS,
         [](MenuPageState& s)
         {
             // Item 2a needs a second language: the row before has one and lacks it. The page
             // opened in the game lacks it even with three.
             s.m_nLanguageCount = 2;
             s.m_bFullscreen = s.m_bLegals = true;
         },
         "27 28 29 2d 2a 2b 2c"},
        {"options in the game", MENU_PAGE_OPTIONS_INGAME, [](MenuPageState& s) { s.m_nLanguageCount = 3; },
         "27 28 29 2e"},
        {"profiles, slot 1 current, slot 2 with a completed game", MENU_PAGE_PROFILES,
         [](MenuPageState& s)
         {
             // The current slot's item is the one without a state, and its parts read 33 where
             // another empty slot has 11.
             s.m_nSlot = 1;
             // A record in either mode adds 88 to the slot's parts: 11 becomes 99 here, and in the
             // next row 33 becomes bb for the current slot.
             s.m_aRecords[2][1].m_bCompleted = true;
         },
         "2f/1[110000] 30[330000] 31/1[990000]"},
        {"profiles, a started game in the current slot", MENU_PAGE_PROFILES, started(0, 1),
         "2f[bb0000] 30/1[110000] 31/1[110000]"},
        {"account, nothing to send", MENU_PAGE_ACCOUNT, [](MenuPageState&) {}, "14 16/2"},
        {"account, registered, web links, a score to send", MENU_PAGE_ACCOUNT,
         [](MenuPageState& s) { s.m_bRegistered = s.m_bWebLinks = s.m_bCanSendScores = true; },
         "14[880000] 15 16"},
        {"languages", MENU_PAGE_LANGUAGE,
         [](MenuPageState& s)
         {
             // The ids are 0x44 plus the language's index, so 11 gives 4f. The parts go 11, 22,
             // 11, 22 by the place among the languages shown, not by the index: 3 and 5 are both
             // odd and differ.
             for (uint32_t l : {0u, 3u, 5u, 11u})
                 s.m_abLanguages[l] = true;
             // The current language is told apart by its missing state 1; its parts follow its
             // place like the others'.
             s.m_nLanguage = 3;
         },
         "44/1[110000] 47[220000] 49/1[110000] 4f/1[220000]"},
        {"quit", MENU_PAGE_QUIT, [](MenuPageState&) {}, "34 40 41"},
        {"profile name", MENU_PAGE_PROFILE_NAME, [](MenuPageState&) {}, "33 26"},
        {"e-mail", MENU_PAGE_EMAIL, [](MenuPageState&) {}, "21 26"},
        {"offer of an account", MENU_PAGE_OFFER_ACCOUNT, [](MenuPageState&) {}, "3c 42 43"},
        {"sending an account", MENU_PAGE_SENDING_ACCOUNT, [](MenuPageState&) {}, "17"},
        {"connection error", MENU_PAGE_CONNECTION_ERROR, [](MenuPageState&) {}, "1e"},
        {"a page never opened", 33, [](MenuPageState&) {}, ""},
        {"a page past them all", 1000, [](MenuPageState&) {}, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh state for each row keeps the changes of one setup out of the next.
        MenuPageState state;
        c.setup(state);
        // The rows that expect an empty text stand for a count of 0, as an item writes at least
        // its id.
        EXPECT_EQ(Describe(c.page, state), c.items);
    }
}

TEST(MenuPages, EveryLanguageFitsTheLanguagePageInTwoColumns)
{
    MenuPageState state;
    for (bool& available : state.m_abLanguages)
        available = true;
    MenuItem items[MENU_PAGE_CAPACITY];
    // A wrong count ends the test here, before the loop reads the items. That loop goes over the
    // whole array and not the count, so it relies on the page's capacity being these same twelve.
    ASSERT_EQ(BuildPageItems(MENU_PAGE_LANGUAGE, state, items), 12u);
    for (const MenuItem& item : items)
        EXPECT_EQ(item.m_nColumns, 2u);
}

TEST(MenuPages, TheItemTableHoldsEveryIdInOrder)
{
    // The ids 2 to 106 are the whole range of the table; its neighbours on both sides must give
    // null and not a record from outside it.
    EXPECT_EQ(MenuItemRecord(1), nullptr);
    EXPECT_EQ(MenuItemRecord(107), nullptr);
    for (uint32_t id = 2; id <= 106; ++id)
    {
        const MenuItem* item = MenuItemRecord(id);
        // Fatal, since the record is read right after.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nId, id);
        EXPECT_EQ(item->m_nShadow, 0u);
        EXPECT_EQ(item->m_fOffsetY, 0.0f);
    }
    const struct
    {
        uint32_t id, kind;
    } kinds[] = {{2, 1},    {0x0C, 2}, {0x14, 0}, {0x1F, 3}, {0x26, 3}, {0x27, 4},
                 {0x29, 4}, {0x2F, 1}, {0x33, 3}, {0x34, 0}, {0x40, 1}, {0x4F, 1}};
    // These ids all lie within 2 to 106, whose records the loop above has already required, so the
    // pointer is used without a check. A failure prints the id in hex, as the table writes most of
    // them.
    for (const auto& k : kinds)
        EXPECT_EQ(MenuItemRecord(k.id)->m_nKind, k.kind) << std::hex << k.id;
}

TEST(MenuPages, NavigationButtonsOfThePages)
{
    const struct
    {
        MenuPage page;
        // The codes are listed in the order the page gives them. The password and e-mail pages
        // have 995 before the two codes that the login page has alone.
        std::vector<uint32_t> codes;
    } cases[] = {{MENU_PAGE_MAIN, {}},
                 {MENU_PAGE_PLAY, {999}},
                 {MENU_PAGE_PROFILES, {997}},
                 {MENU_PAGE_QUIT, {}},
                 {MENU_PAGE_PROFILE_NAME, {997, 998}},
                 {MENU_PAGE_LOGIN, {997, 998}},
                 {MENU_PAGE_PASSWORD, {995, 997, 998}},
                 {MENU_PAGE_EMAIL, {995, 997, 998}},
                 {MENU_PAGE_OFFER_ACCOUNT, {}},
                 {MENU_PAGE_OFFER_SCORES, {999}},
                 {MENU_PAGE_SCORE_REFUSED, {997}},
                 {MENU_PAGE_CONNECTION_ERROR, {999}},
                 {MENU_PAGE_LANGUAGE, {999}}};
    for (const auto& c : cases)
    {
        DialogCode codes[MENU_NAV_BUTTON_LIMIT];
        const uint32_t n = PageNavButtons(c.page, codes);
        // Only the first n codes are copied out, so one comparison covers the number of buttons,
        // their codes and their order.
        EXPECT_EQ(std::vector<uint32_t>(codes, codes + n), c.codes) << c.page;
    }
}
} // namespace
