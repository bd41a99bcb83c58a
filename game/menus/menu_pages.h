#pragma once
// The game's menu pages: the item table of ids 2 to 106, and which items and navigation buttons each
// page shows for the state of the game.
#include "game/menus/menu_item.h"
#include "present/language_table.h"

#include <cstdint>

enum MenuPageId : int32_t
{
    MENU_PAGE_MAIN = 0,
    MENU_PAGE_PAUSE = 1,
    MENU_PAGE_PLAY = 2,
    MENU_PAGE_QUIT = 3,
    MENU_PAGE_OPTIONS = 4,
    MENU_PAGE_OPTIONS_INGAME = 5,
    MENU_PAGE_PROFILES = 6,
    MENU_PAGE_ERASE_PROFILE = 7,
    MENU_PAGE_ERASE_GAME = 8,
    MENU_PAGE_ERASE_TIMED_GAME = 9,
    MENU_PAGE_REPLAY_GAME = 10,
    MENU_PAGE_REPLAY_TIMED_GAME = 11,
    MENU_PAGE_SPARE = 12,
    MENU_PAGE_PROFILE_NAME = 13,
    MENU_PAGE_LOGIN = 14,
    MENU_PAGE_PASSWORD = 15,
    MENU_PAGE_EMAIL = 16,
    MENU_PAGE_OFFER_ACCOUNT = 17,
    MENU_PAGE_OFFER_SCORES = 18,
    MENU_PAGE_FORGET_ACCOUNT = 19,
    MENU_PAGE_ACCOUNT = 20,
    MENU_PAGE_SENDING_SCORES = 21,
    MENU_PAGE_SENDING_ACCOUNT = 22,
    MENU_PAGE_SCORES_SENT = 23,
    MENU_PAGE_SCORE_REFUSED = 24,
    MENU_PAGE_USER_ACCEPTED_1 = 25,
    MENU_PAGE_USER_ACCEPTED_2 = 26,
    MENU_PAGE_LOGIN_REFUSED = 27,
    MENU_PAGE_EMAIL_REFUSED = 28,
    MENU_PAGE_CONNECTION_ERROR = 29,
    MENU_PAGE_LANGUAGE = 39
};

// Item ids with a role of their own.
constexpr uint32_t MENU_ITEM_FIRST_ID = 2;
constexpr uint32_t MENU_ITEM_LAST_ID = 106;
constexpr uint32_t MENU_ITEM_RECORDS = MENU_ITEM_LAST_ID - MENU_ITEM_FIRST_ID + 1;
constexpr uint32_t MENU_ID_ACCOUNT_TEXT = 0x14;
constexpr uint32_t MENU_ID_LOGIN_PROMPT = 0x1F;
constexpr uint32_t MENU_ID_PASSWORD_PROMPT = 0x20;
constexpr uint32_t MENU_ID_EMAIL_PROMPT = 0x21;
constexpr uint32_t MENU_ID_FIELD = 0x26;
constexpr uint32_t MENU_ID_MUSIC = 0x27;
constexpr uint32_t MENU_ID_SOUND = 0x28;
constexpr uint32_t MENU_ID_BRIGHTNESS = 0x29;
constexpr uint32_t MENU_ID_PROFILE_SLOT = 0x2F; // + slot
constexpr uint32_t MENU_ID_NAME_PROMPT = 0x33;
constexpr uint32_t MENU_ID_LANGUAGE = 0x44; // + language
// Most items a page holds (the language page).
constexpr uint32_t MENU_PAGE_CAPACITY = 12;

// What the pages depend on, gathered from the world and the game block.
struct MenuPageState
{
    struct ModeRecord
    {
        bool m_bStarted, m_bFinished, m_bCompleted;
    };
    bool m_bOnlineScores = false;
    bool m_bRegistered = false;
    bool m_bMoreGames = false;
    bool m_bWebLinks = false;
    bool m_bDeveloper = false;
    bool m_bTimedMode = false;
    bool m_bLegals = false;
    bool m_bFullscreen = false;
    // A network engine and the score client exist, and a finished record is still unsent.
    bool m_bCanSendScores = false;
    uint32_t m_nPlatform = 0;
    uint32_t m_nSlot = 0;
    uint32_t m_nPlayMode = 0;
    // Per slot, the normal and the timed record.
    ModeRecord m_aRecords[3][2] = {};
    // Per slot, a profile file could not be read and was kept beside.
    bool m_abUnreadable[3] = {};
    bool m_abLanguages[LANGUAGE_COUNT] = {};
    uint32_t m_nLanguageCount = 0;
    uint32_t m_nLanguage = 0;
};

// The record of an id of the table, or null outside 2-106.
const MenuItem* MenuItemRecord(uint32_t id);
// The items of the page for that state into out (MENU_PAGE_CAPACITY records); the count (0 for a page
// without items).
uint32_t BuildPageItems(MenuPage page, const MenuPageState& state, MenuItem* out);
constexpr uint32_t MENU_NAV_BUTTON_LIMIT = 4;
// The navigation buttons of the page into out (MENU_NAV_BUTTON_LIMIT codes); the count.
uint32_t PageNavButtons(MenuPage page, DialogCode* out);
