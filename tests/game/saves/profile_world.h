#pragma once
// A game world with two levels, one tooltip, a HUD clock, the hint and toolbar blocks and the four
// pop-ups, as the profile file sees them, its nine records prepared.
#include "present/managed_object3d.h"
#include "tests/game/save_world.h"

#include <memory>
#include <string>
#include <vector>

// A widget block of one u32 value; a failing block writes nothing.
class FakeBlock : public CProfileBlock
{
public:
    ResultCode SaveState(CStream* stream) override;
    ResultCode LoadState(CStream* stream, uint32_t version) override;

    uint32_t m_nValue = 0;
    bool m_bFail = false;
};

class FakeMessageBox : public CProfileMessageBox
{
public:
    void Clear() override
    {
        m_nId = -1;
        m_szText.clear();
    }
    ResultCode SetText(int32_t id, const WCHAR* text) override
    {
        m_nId = id;
        m_szText = text;
        return RESULT_OK;
    }
    int32_t GetMessageId() const override { return m_nId; }

    int32_t m_nId = -1;
    std::u16string m_szText;
};

class ProfileTest : public SaveWorldTest
{
protected:
    ProfileTest();
    ~ProfileTest() override;

    // Slot 1 of the normal mode.
    ProfileData& Record() { return m_pData->m_aProfiles[1]; }
    // A game in progress on level 1 with every element's parts changed.
    void SetPlayedState();
    // Parts' flags and alphas, elements in construction order (clock, tooltip, levels).
    std::vector<uint32_t> PartFlags() const;
    void SetPartFlags(uint32_t base);

    std::vector<std::unique_ptr<CManagedObject3D>> m_elements;
    CManagedObject3D* m_apLevels[2];
    CManagedObject3D* m_apTooltips[1];
    FakeBlock m_hint;
    FakeBlock m_toolbar;
    FakeMessageBox m_popups[4];
};
