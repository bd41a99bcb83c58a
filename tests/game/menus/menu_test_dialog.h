#pragma once
// A paged dialog whose pages the test sets: the items, their texts, the entry field and the slider
// value; every item part and navigation button drawn with the shared quad object.
#include "game/menus/menu_dialog.h"
#include "tests/game/menus/menu_world.h"

#include <map>
#include <string>
#include <vector>

class CTestMenuDialog : public CMenuDialog
{
public:
    // Loaded as the game's menus are: metrics, both frames, the slider quad and the navigation buttons
    // 999 at (900, 700), 998 at (900, 650), 997 at (800, 700), 996 at (700, 700) and 995 at (100, 700).
    explicit CTestMenuDialog(CMenuWorld* world);
    ~CTestMenuDialog() override;

    void Back() override {}
    void Validate() override {}
    void Previous() override {}
    const MenuItem* GetPageItems(uint32_t* count) override;
    void ShowPageNavButtons(C3DContainer* container) override;
    ResultCode GetItemText(const MenuItem* item, WCHAR* text, uint32_t capacity, bool sizing) override;
    float GetPageCentreRatio() override { return 0.5f; }
    void GetPartOffset(float* out, uint32_t number) override;
    float GetSliderValue(const MenuItem* item) override;
    void SetPartLook(uint32_t part, const MenuItem* item, C3DContainer* container) override;
    void SetNavButtonLook(DialogCode code, C3DContainer* container) override;

    // The item container of that base id in the laid-out page, or null.
    C3DContainer* Item(uint32_t id) const;
    // World position of a container.
    static float X(C3DContainer* container);
    static float Y(C3DContainer* container);

    std::vector<MenuItem> m_aItems;
    std::map<uint32_t, std::u16string> m_Texts; // "Item" + id when missing
    uint32_t m_nEntryId = 0;                    // the entry field's id; 0 none
    std::u16string m_EntryStart;
    float m_fSlider = -1.0f;
    std::vector<DialogCode> m_aNavShown;
};

MenuItem MakeItem(uint32_t id, uint32_t kind, uint32_t state = 0, uint32_t parts = 0, uint32_t columns = 0);
