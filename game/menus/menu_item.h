#pragma once
// The record of one item of a menu page and the codes shared by the menu dialog and its users.
#include "game/widgets/dialog_code.h"

#include <cstdint>

// Item kinds.
constexpr uint32_t MENU_ITEM_TEXT = 0;
constexpr uint32_t MENU_ITEM_BUTTON = 1;
constexpr uint32_t MENU_ITEM_PLAY_MODE = 2;
constexpr uint32_t MENU_ITEM_CAPTION = 3; // a caption or the text field
constexpr uint32_t MENU_ITEM_SLIDER = 4;

// Item states.
constexpr uint32_t MENU_STATE_NORMAL = 0;
constexpr uint32_t MENU_STATE_DIMMED = 1;
constexpr uint32_t MENU_STATE_DISABLED = 2; // no hit area

// Part flags: bits 16-19 show a part, the same bit shifted by 4 makes it clickable, by 8 grey.
enum MenuItemPart : uint32_t
{
    MENU_PART_MAIN = 0x10000,
    MENU_PART_SECOND = 0x20000,
    MENU_PART_THIRD = 0x40000,
    MENU_PART_FOURTH = 0x80000,
    MENU_PART_SHOWN_MASK = 0xF0000
};
constexpr uint32_t MENU_PART_CLICKABLE_SHIFT = 4;
constexpr uint32_t MENU_PART_GREY_SHIFT = 8;

// What the menus leave for the world after a menu frame; -1 none.
typedef int32_t MenuAction;
constexpr MenuAction MENU_ACTION_NONE = -1;
constexpr MenuAction MENU_ACTION_MORE_GAMES = 0x8;
constexpr MenuAction MENU_ACTION_NEW_GAME = 0xC;
constexpr MenuAction MENU_ACTION_CONTINUE_GAME = 0xD;
constexpr MenuAction MENU_ACTION_NEW_TIMED_GAME = 0xE;
constexpr MenuAction MENU_ACTION_CONTINUE_TIMED_GAME = 0xF;
constexpr MenuAction MENU_ACTION_MORE_BONUS = 0x10;
constexpr MenuAction MENU_ACTION_CREDITS = 0x2B;
constexpr MenuAction MENU_ACTION_LEGALS = 0x2C;
typedef int32_t MenuPage; // -1 none
constexpr MenuPage MENU_PAGE_NONE = -1;

// The 32-byte item record.
struct MenuItem
{
    uint32_t m_nId;
    int32_t m_nReportedId; // -1: the id itself
    uint32_t m_nKind;
    uint32_t m_nState;
    uint32_t m_nShadow;  // not 0: a shadow moved by the dialog's part offset of that number
    uint32_t m_nColumns; // 2 or 3 share a row; anything else one item per row
    uint32_t m_nParts;   // MenuItemPart bits
    float m_fOffsetY;

    uint32_t BaseId() const { return m_nReportedId == -1 ? m_nId : static_cast<uint32_t>(m_nReportedId); }
};

static_assert(sizeof(MenuItem) == 32, "MenuItem is the 32-byte record");
