/*
 * Decides which items and navigation buttons a menu page shows. A table built at compile time
 * holds a default record for each id; BuildPageItems copies the records a page needs into the
 * caller's array, in display order, and adjusts the copies to the state passed in. PageNavButtons
 * does the same job for the button codes. Nothing is kept between calls and the table is constant,
 * so a change made for one page cannot leak into the next.
 */
#include "game/menus/menu_pages.h"

#include <array>

namespace
{
// A part needs its shown bit and its clickable bit, four places higher: for the main part 0x10000
// and 0x100000, together 0x110000.
constexpr uint32_t kMainClickable = MENU_PART_MAIN | (MENU_PART_MAIN << MENU_PART_CLICKABLE_SHIFT);
constexpr uint32_t kSecondClickable = MENU_PART_SECOND | (MENU_PART_SECOND << MENU_PART_CLICKABLE_SHIFT);
constexpr uint32_t kThirdClickable = MENU_PART_THIRD | (MENU_PART_THIRD << MENU_PART_CLICKABLE_SHIFT);
constexpr uint32_t kFourthClickable = MENU_PART_FOURTH | (MENU_PART_FOURTH << MENU_PART_CLICKABLE_SHIFT);

// Fills the table in two passes: plain text records for all ids first, then the kinds, parts,
// states and columns that differ.
constexpr std::array<MenuItem, MENU_ITEM_RECORDS> MakeTable()
{
    std::array<MenuItem, MENU_ITEM_RECORDS> table{};
    // Ids that get no kind below still hold a valid text record with their own id, so a lookup
    // inside the range finds something usable.
    for (uint32_t id = MENU_ITEM_FIRST_ID; id <= MENU_ITEM_LAST_ID; ++id)
        table[id - MENU_ITEM_FIRST_ID] = MenuItem{id, -1, MENU_ITEM_TEXT, MENU_STATE_NORMAL, 0, 0, 0, 0.0f};
    // Both ends of the range are included. The index is the id less 2, so id 0x2F sits at index
    // 45.
    const auto set = [&table](uint32_t first, uint32_t last, uint32_t kind)
    {
        for (uint32_t id = first; id <= last; ++id)
            table[id - MENU_ITEM_FIRST_ID].m_nKind = kind;
    };
    set(2, 3, MENU_ITEM_BUTTON);
    set(6, 9, MENU_ITEM_BUTTON);
    set(0x0C, 0x0F, MENU_ITEM_PLAY_MODE);
    set(0x10, 0x13, MENU_ITEM_BUTTON);
    set(0x15, 0x16, MENU_ITEM_BUTTON);
    set(0x1F, 0x21, MENU_ITEM_CAPTION);
    set(MENU_ID_FIELD, MENU_ID_FIELD, MENU_ITEM_CAPTION);
    set(0x27, 0x29, MENU_ITEM_SLIDER);
    set(0x2A, 0x32, MENU_ITEM_BUTTON);
    set(MENU_ID_NAME_PROMPT, MENU_ID_NAME_PROMPT, MENU_ITEM_CAPTION);
    set(0x40, 0x4F, MENU_ITEM_BUTTON);
    for (uint32_t id = 0x0C; id <= 0x0F; ++id)
        table[id - MENU_ITEM_FIRST_ID].m_nParts = kMainClickable;
    // The profile slots start dimmed; BuildPageItems sets the current one back to normal.
    for (uint32_t id = 0x2F; id <= 0x31; ++id)
        table[id - MENU_ITEM_FIRST_ID].m_nState = MENU_STATE_DIMMED;
    // The language items share rows in pairs, which the language page matches by alternating their
    // picture part.
    for (uint32_t id = 0x44; id <= 0x4F; ++id)
        table[id - MENU_ITEM_FIRST_ID].m_nColumns = 2;
    return table;
}

// Being constexpr, an id outside the table in MakeTable stops the build instead of writing past
// the array.
constexpr std::array<MenuItem, MENU_ITEM_RECORDS> kItems = MakeTable();

// Appends copies of table records to the caller's array, which must hold MENU_PAGE_CAPACITY
// records.
class PageBuilder
{
public:
    explicit PageBuilder(MenuItem* out) : m_pOut(out), m_nCount(0) {}

    // The result is never null, so callers may write through it unchecked. An id outside the table
    // or a full page gives m_Spare, whose changes are dropped and which is not counted.
    MenuItem* Add(uint32_t id)
    {
        const MenuItem* record = MenuItemRecord(id);
        if (record == nullptr || m_nCount >= MENU_PAGE_CAPACITY)
            return &m_Spare;
        m_pOut[m_nCount] = *record;
        return &m_pOut[m_nCount++];
    }
    // For items shown just as the table has them; those needing a change go through Add.
    void AddAll(std::initializer_list<uint32_t> ids)
    {
        for (uint32_t id : ids)
            Add(id);
    }
    uint32_t Count() const { return m_nCount; }

private:
    MenuItem* m_pOut;
    uint32_t m_nCount;
    MenuItem m_Spare{};
};

// The new, continued or replayed game of one mode on the play page.
void AddPlayMode(PageBuilder& page, const MenuPageState::ModeRecord& record, uint32_t newId,
                 uint32_t replayId)
{
    // Finished is tested first because a record can be started and finished at once, and it must
    // then offer a replay rather than a continuation.
    if (record.m_bFinished)
    {
        MenuItem* item = page.Add(newId);
        // The item keeps its own id for text and picture but reports the replay one: for the
        // normal mode 0x0C reports 0x38, the text of the replay question page.
        item->m_nReportedId = static_cast<int32_t>(replayId);
        // The third part is shown but not clickable by itself, while the fourth has its own click.
        item->m_nParts |= MENU_PART_THIRD | kFourthClickable;
    }
    else if (record.m_bStarted)
        page.Add(newId + 1)->m_nParts |= kFourthClickable;
    else
        page.Add(newId);
}
} // namespace

const MenuItem* MenuItemRecord(uint32_t id)
{
    // The table has 105 records: id 2 gives index 0 and id 106 gives index 104.
    return id >= MENU_ITEM_FIRST_ID && id <= MENU_ITEM_LAST_ID ? &kItems[id - MENU_ITEM_FIRST_ID] : nullptr;
}

// The order of the Add calls is the order of the records in out. A page without a case yields no
// items and a count of 0.
uint32_t BuildPageItems(MenuPage page, const MenuPageState& state, MenuItem* out)
{
    PageBuilder items(out);
    // A slot number out of range falls back to the first slot instead of reading past the records.
    const uint32_t slot = state.m_nSlot < 3 ? state.m_nSlot : 0;
    const MenuPageState::ModeRecord* records = state.m_aRecords[slot];
    switch (page)
    {
    case MENU_PAGE_MAIN:
        // The assignment replaces the parts of the table, so this part is shown without being
        // clickable.
        items.Add(2)->m_nParts = MENU_PART_MAIN;
        if (state.m_bOnlineScores)
        {
            MenuItem* account = items.Add(3);
            if (state.m_bRegistered)
                account->m_nParts |= kThirdClickable;
        }
        items.AddAll({6, 7});
        if (state.m_bMoreGames)
            items.Add(8);
        if (state.m_nPlatform <= 1)
            items.Add(9);
        break;
    case MENU_PAGE_PAUSE:
        items.AddAll({0x12, 0x13, 7});
        if (state.m_nPlayMode == 2)
            items.Add(0x10);
        items.Add(0x11);
        break;
    case MENU_PAGE_PLAY:
    {
        MenuItem* profile = items.Add(MENU_ID_PROFILE_SLOT + slot);
        // The slot item reports id 6, the item that the main page adds directly, while its own id
        // still selects the slot's name.
        profile->m_nReportedId = 6;
        profile->m_nParts = MENU_PART_MAIN | kSecondClickable;
        // Undoes the dimmed state that the table gives to profile slots.
        profile->m_nState = MENU_STATE_NORMAL;
        AddPlayMode(items, records[0], 0x0C, 0x38);
        if (state.m_bTimedMode)
            AddPlayMode(items, records[1], 0x0E, 0x39);
        // Completing either mode is enough to enable item 0x10; until then it is shown without a
        // hit area, unless the developer flag is set.
        const bool completed = records[0].m_bCompleted || records[1].m_bCompleted;
        if (!completed && !state.m_bDeveloper)
            items.Add(0x10)->m_nState = MENU_STATE_DISABLED;
        else
            items.Add(0x10);
        break;
    }
    case MENU_PAGE_QUIT:
        items.AddAll({0x34, 0x40, 0x41});
        break;
    case MENU_PAGE_OPTIONS:
    case MENU_PAGE_OPTIONS_INGAME:
        items.AddAll({MENU_ID_MUSIC, MENU_ID_SOUND, MENU_ID_BRIGHTNESS});
        items.Add(state.m_bFullscreen ? 0x2D : 0x2E);
        // During a game the page ends here, so the language choice, 0x2B and the legals are left
        // to the options of the main menu.
        if (page == MENU_PAGE_OPTIONS_INGAME)
            break;
        if (state.m_nLanguageCount > 1)
            items.Add(0x2A);
        items.Add(0x2B);
        if (state.m_bLegals)
            items.Add(0x2C);
        break;
    case MENU_PAGE_PROFILES:
        for (uint32_t s = 0; s < 3; ++s)
        {
            MenuItem* item = items.Add(MENU_ID_PROFILE_SLOT + s);
            item->m_nParts = kMainClickable;
            // The current slot alone gets the rename part and full brightness; the others stay
            // dimmed but can still be chosen.
            if (s == slot)
            {
                item->m_nParts |= kSecondClickable;
                item->m_nState = MENU_STATE_NORMAL;
            }
            const MenuPageState::ModeRecord* r = state.m_aRecords[s];
            // A slot whose file could not be read can be erased too, which clears it.
            if (r[0].m_bStarted || r[1].m_bStarted || r[0].m_bCompleted || r[1].m_bCompleted ||
                state.m_abUnreadable[s])
                item->m_nParts |= kFourthClickable;
        }
        break;
    case MENU_PAGE_ERASE_PROFILE:
        items.AddAll({0x35, 0x40, 0x41});
        break;
    case MENU_PAGE_ERASE_GAME:
        items.AddAll({0x36, 0x40, 0x41});
        break;
    case MENU_PAGE_ERASE_TIMED_GAME:
        items.AddAll({0x37, 0x40, 0x41});
        break;
    case MENU_PAGE_REPLAY_GAME:
        items.AddAll({0x38, 0x40, 0x41});
        break;
    case MENU_PAGE_REPLAY_TIMED_GAME:
        items.AddAll({0x39, 0x40, 0x41});
        break;
    case MENU_PAGE_SPARE:
        items.Add(0x32);
        break;
    case MENU_PAGE_PROFILE_NAME:
        items.AddAll({MENU_ID_NAME_PROMPT, MENU_ID_FIELD});
        break;
    case MENU_PAGE_LOGIN:
        items.AddAll({MENU_ID_LOGIN_PROMPT, MENU_ID_FIELD});
        break;
    case MENU_PAGE_PASSWORD:
        items.AddAll({MENU_ID_PASSWORD_PROMPT, MENU_ID_FIELD});
        break;
    case MENU_PAGE_EMAIL:
        items.AddAll({MENU_ID_EMAIL_PROMPT, MENU_ID_FIELD});
        break;
    case MENU_PAGE_OFFER_ACCOUNT:
        items.AddAll({0x3C, 0x42, 0x43});
        break;
    case MENU_PAGE_OFFER_SCORES:
        items.AddAll({0x3D, 0x42, 0x43});
        break;
    case MENU_PAGE_FORGET_ACCOUNT:
        items.AddAll({0x3E, 0x40, 0x41});
        break;
    case MENU_PAGE_ACCOUNT:
    {
        MenuItem* account = items.Add(MENU_ID_ACCOUNT_TEXT);
        if (state.m_bRegistered)
            account->m_nParts |= kFourthClickable;
        if (state.m_bWebLinks)
            items.Add(0x15);
        // Shown even when there is nothing to send, but without a hit area.
        items.Add(0x16)->m_nState = state.m_bCanSendScores ? MENU_STATE_NORMAL : MENU_STATE_DISABLED;
        break;
    }
    case MENU_PAGE_SENDING_SCORES:
    case MENU_PAGE_SENDING_ACCOUNT:
        items.Add(0x17);
        break;
    case MENU_PAGE_SCORES_SENT:
        items.Add(0x18);
        break;
    case MENU_PAGE_SCORE_REFUSED:
        items.Add(0x1D);
        break;
    case MENU_PAGE_USER_ACCEPTED_1:
        items.Add(0x19);
        break;
    case MENU_PAGE_USER_ACCEPTED_2:
        items.Add(0x1A);
        break;
    case MENU_PAGE_LOGIN_REFUSED:
        items.Add(0x1B);
        break;
    case MENU_PAGE_EMAIL_REFUSED:
        items.Add(0x1C);
        break;
    case MENU_PAGE_CONNECTION_ERROR:
        items.Add(0x1E);
        break;
    case MENU_PAGE_LANGUAGE:
    {
        // Counts the languages shown, not their numbers, so the parts keep alternating across
        // gaps: with languages 0, 3 and 4 available they get the main, second and main part.
        uint32_t shown = 0;
        for (uint32_t language = 0; language < LANGUAGE_COUNT; ++language)
        {
            if (!state.m_abLanguages[language])
                continue;
            MenuItem* item = items.Add(MENU_ID_LANGUAGE + language);
            item->m_nParts = shown++ % 2 == 0 ? kMainClickable : kSecondClickable;
            if (language != state.m_nLanguage)
                item->m_nState = MENU_STATE_DIMMED;
        }
        break;
    }
    default:
        break;
    }
    return items.Count();
}

// The pages given DIALOG_CODE_NEXT_EX are those with a case in CMenus::Validate, and the pages
// given DIALOG_CODE_PREVIOUS are those CMenus::Previous handles; change them together.
uint32_t PageNavButtons(MenuPage page, DialogCode* out)
{
    uint32_t n = 0;
    // The count is not checked against the size of out. The longest list below has three codes,
    // within MENU_NAV_BUTTON_LIMIT.
    const auto add = [&](std::initializer_list<DialogCode> codes)
    {
        for (DialogCode code : codes)
            out[n++] = code;
    };
    switch (page)
    {
    case MENU_PAGE_PLAY:
    case MENU_PAGE_OPTIONS:
    case MENU_PAGE_OPTIONS_INGAME:
    case MENU_PAGE_OFFER_SCORES:
    case MENU_PAGE_ACCOUNT:
    case MENU_PAGE_SENDING_SCORES:
    case MENU_PAGE_SENDING_ACCOUNT:
    case MENU_PAGE_SCORES_SENT:
    case MENU_PAGE_USER_ACCEPTED_1:
    case MENU_PAGE_USER_ACCEPTED_2:
    case MENU_PAGE_LOGIN_REFUSED:
    case MENU_PAGE_EMAIL_REFUSED:
    case MENU_PAGE_CONNECTION_ERROR:
    case MENU_PAGE_LANGUAGE:
        add({DIALOG_CODE_CLOSE_EX});
        break;
    case MENU_PAGE_PROFILES:
    case MENU_PAGE_SPARE:
    case MENU_PAGE_SCORE_REFUSED:
        add({DIALOG_CODE_NEXT_EX});
        break;
    case MENU_PAGE_PROFILE_NAME:
    case MENU_PAGE_LOGIN:
        add({DIALOG_CODE_NEXT_EX, DIALOG_CODE_CLOSE});
        break;
    case MENU_PAGE_PASSWORD:
    case MENU_PAGE_EMAIL:
        add({DIALOG_CODE_PREVIOUS, DIALOG_CODE_NEXT_EX, DIALOG_CODE_CLOSE});
        break;
    // No buttons here: the quit, erase and replay questions, for instance, are answered through
    // their own items 0x40 and 0x41.
    default:
        break;
    }
    return n;
}
