#pragma once
// The paged menu dialog: turns the items of the current page into a tree of scene containers (a frame,
// a text, parts and slider ticks per item, stacked around a height of the screen), keeps the navigation
// buttons in a container of their own, answers the frame's dialog code, plays the click sound and edits
// the text of an entry field. What a page holds and how its items look is the derived dialog's.
#include "core/base_object.h"
#include "core/result.h"
#include "engine3d/container_text.h"
#include "game/menus/menu_item.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DContainer;
class C3DObject;
class CManagedWorld;
class CNinePatch;
class CStream;
struct CWorldPrivate;

constexpr uint32_t MENU_ENTRY_SIZE = 260;
constexpr uint32_t MENU_NAV_BUTTON_COUNT = 5;
constexpr uint16_t MENU_NO_SOUND = 0xFFFF;
constexpr uint32_t MENU_SLIDER_TICKS = 11;
constexpr uint32_t MENU_GREY = 0xFF7F7F7F;
constexpr uint32_t MENU_DISABLED_COLOR = 0xAF7F7F7F;
constexpr uint32_t MENU_SHADOW_COLOR = 0x40000000;
// Symbols of the symbol table with a role of their own.
constexpr uint32_t SYMBOL_BREAK = 32;
constexpr uint32_t SYMBOL_CURSOR = 95;
constexpr uint32_t SYMBOL_LINE_BREAK = 124;
constexpr WCHAR MENU_MASK_CHAR = u'*';

struct MenuNavButton
{
    float m_fX, m_fY, m_fZ;
    C3DContainer* m_pContainer;
};

class CMenuDialog : public CBaseObject
{
public:
    explicit CMenuDialog(CWorldPrivate* privateBlock);
    // Frees the item texts; the engine objects go in Release.
    ~CMenuDialog() override;

    // The slider quad and its texture; RESULT_FAIL when either cannot be made.
    virtual ResultCode Load();
    virtual ResultCode Release();
    // Clears the frame's action, then updates the page.
    virtual void Update();
    virtual void Render();
    virtual void HideNavButtons();
    // 995 with previous, 997 with next; with close or closeAfter 998 when next or closeAfter, else 999.
    virtual void ShowNavButtons(bool previous, bool next, bool close, bool closeAfter);
    virtual void UpdateNavButtons();
    virtual void RenderNavButtons();
    // Lays the page out: the only way pages change. Nothing but the page number while a frame is missing.
    virtual void SetPage(MenuPage page);
    virtual void PlayClickSound();
    virtual void LoadClickSound();
    // The border size and the click sound; RESULT_FAIL on a short read.
    virtual ResultCode LoadFromRaw(CStream* stream);
    virtual void Back() = 0;
    virtual void Validate() = 0;
    virtual void Previous() = 0;
    virtual const MenuItem* GetPageItems(uint32_t* count) = 0;
    virtual void ShowPageNavButtons(C3DContainer* container) = 0;
    // RESULT_FAIL when a fixed text was written; 0 or more for the page's entry field.
    virtual ResultCode GetItemText(const MenuItem* item, WCHAR* text, uint32_t capacity, bool sizing) = 0;
    virtual uint16_t GetItemWidth(const MenuItem* item);
    virtual uint16_t GetItemLines(const MenuItem* item);
    // The shared quad object of quadCount subsets and the five navigation buttons, hidden.
    virtual ResultCode CreateNavButtons(uint32_t quadCount);
    virtual void SetDrawTextCallback(C3DContainerTextCallback callback);
    virtual float GetPageCentreRatio() = 0;
    virtual void GetPartOffset(float* out, uint32_t number) = 0;
    // 0 to 1, or -1 for none.
    virtual float GetSliderValue(const MenuItem* item) = 0;
    virtual void SetPartLook(uint32_t part, const MenuItem* item, C3DContainer* container) = 0;
    virtual void SetNavButtonLook(DialogCode code, C3DContainer* container) = 0;
    virtual float GetScale();
    // count copies of the set's widest character, fewer when they would pass maxWidth (0: no bound),
    // at most capacity - 1.
    virtual void MakeSizingText(WCHAR* out, uint32_t capacity, uint32_t count, const WCHAR* set,
                                uint16_t maxWidth);

    // 995 for Backspace, 997 for Space, Return or key 43; else the navigation button under both the
    // press and the release of this frame's click; else 5.
    DialogCode GetDialogCode();
    // The value under the pointer (0 to 1 in tenths), its ticks lit.
    float GetSliderPosition(C3DContainer* slider);
    // The value clamped to 0-1 with its ticks lit; the clamped value.
    float SetSliderPosition(C3DContainer* slider, float value);
    // This frame's typed characters into the entry, in order: 0 when one confirmed the entry (those after
    // it are dropped), else RESULT_FAIL.
    ResultCode EditText(uint32_t limit, const WCHAR* set);

    CWorldPrivate* m_pPrivate;
    float m_fBorderSize;
    CNinePatch* m_pFrameButtons;
    CNinePatch* m_pFrameItems;
    float m_fWidthBorderRatio, m_fHeightFontRatio;
    float m_fSliderHalfWidth, m_fSliderHalfHeight;
    float m_fNormalButtonHalf, m_fSmallButtonHalf;
    float m_fSmallBorderRatioX, m_fSmallBorderRatioY;
    float m_fButtonSpacing;
    // Width kept free beside an item's text (the pop-up text border); filled by the derived load.
    uint16_t m_nTextBorder;
    MenuPage m_nPage;
    uint32_t* m_pItemTexts;
    MenuAction m_nAction;
    C3DObject* m_pNavObject;
    C3DObject* m_pSliderObject;
    C3DContainer* m_pItemContainer;
    C3DContainerText* m_pEntryText;
    WCHAR m_szEntry[MENU_ENTRY_SIZE];
    // The field shows one mask character per entered one (a password); cleared by every page change.
    uint8_t m_bMaskEntry;
    MenuNavButton m_aNavButtons[MENU_NAV_BUTTON_COUNT]; // 999, 998, 997, 996, 995
    C3DContainer* m_pNavContainer;
    C3DContainerTextCallback m_pfnDrawText;
    uint16_t m_nClickSound;

protected:
    CManagedWorld* World() const;
    // Symbol n of the strings manager's table (n itself without one).
    WCHAR Symbol(uint32_t n) const;
    // The symbol of the line break becomes '\n', in place.
    void ToLineBreaks(WCHAR* text) const;
    // text wrapped to width with the menu text size, the break symbol and the line-break sets.
    void WrapMenuText(const WCHAR* text, WCHAR* out, uint32_t capacity, uint16_t width) const;
    // The navigation button of that code, or null.
    C3DContainer* NavButton(DialogCode code) const;
    // The visible navigation button under the point, the last in the list first.
    DialogCode NavButtonAt(float x, float y) const;

private:
    // The tick colours of a slider for v lit ticks after tick 0.
    void LightTicks(C3DContainer* slider, int32_t lit);
    // The shown text of the entry: the entry (wrapped to the field's width) and the cursor.
    void ShowEntry();
    // One typed character into the entry; true when it changed the entry.
    bool TypeIntoEntry(WCHAR c, uint32_t limit, const WCHAR* set);
};
