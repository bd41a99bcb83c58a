#pragma once
// The more-bonus page: one picture per mini-game level as a grid cut from one atlas, with its caption;
// a click starts that level for a replay.
#include "game/menus/more_page.h"

#include <cstdint>

class CManagedObject3D;

struct MoreBonusItem : MorePageItem
{
    uint32_t m_nLevel; // index into the world's levels
};

// Whether the level is one of the mini-games (hidden-object scenes are not).
bool IsMiniGameLevel(const CManagedObject3D* level);

class CMoreBonus : public CMorePage
{
public:
    explicit CMoreBonus(CWorldPrivate* privateBlock);

    ResultCode Release() override;
    void Update() override;
    void Render() override;
    ResultCode Load(uint32_t language, float reservedHeight) override;
    MorePageItem* GetItem(uint32_t index) override;

    // The 1-based level numbers of the space-separated list into the first entries of the levels
    // (count entries); an empty list changes nothing. RESULT_FAIL (logged) for a number that names no
    // level or no mini-game, and for more numbers than entries.
    ResultCode ReadParam_ItemIndex(const WCHAR* list, uint32_t* levels, uint32_t count);
    // The levels the list names; the load takes the world's.
    void SetLevels(CManagedObject3D* const* levels, uint32_t count)
    {
        m_ppLevels = levels;
        m_nLevelCount = levels != nullptr ? count : 0;
    }

    CManagedObject3D* const* m_ppLevels;
    uint32_t m_nLevelCount;
};
