#pragma once
// The game's menu dialog: the items and navigation buttons of every page, their texts and looks, the
// entry pages' rules and what a confirmed entry does.
#include "game/menus/menu_dialog.h"
#include "game/menus/menu_pages.h"

#include <cstdint>

class C3DTexture;
struct HiddenObjectsGameData;
struct ProfileData;

// The textures of the menus, in member order.
enum MenuTexture : uint32_t
{
    MENU_TEXTURE_NAV,
    MENU_TEXTURE_COLLECTION,
    MENU_TEXTURE_EDITION,
    MENU_TEXTURE_PROFILES,
    MENU_TEXTURE_MODES,
    MENU_TEXTURE_LANGUAGES,
    MENU_TEXTURE_LOGO_EDITOR,
    MENU_TEXTURE_LOGO_GRAPH,
    MENU_TEXTURE_LOGO_DEV,
    MENU_TEXTURE_PLATFORM,
    MENU_TEXTURE_GAMES,
    MENU_TEXTURE_SOCIAL,
    MENU_TEXTURE_COUNT
};

// Item texts of the construction record: one per item id 0 to 106.
constexpr uint32_t MENU_TEXT_COUNT = 107;
// Cells of the shared quad object.
constexpr uint32_t MENU_CELL_COUNT = 43;

// One entry page: its prompt, how many characters it takes and which, and how wide its sizing text is.
struct MenuEntryRule
{
    MenuPage m_nPage;
    uint32_t m_nPrompt;
    uint32_t m_nLimit;
    const WCHAR* m_pSet;
    uint32_t m_nSizingCount;
};

// The rule of an entry page (13 to 16), or null.
const MenuEntryRule* MenuEntryRuleOf(MenuPage page);

class CMenus : public CMenuDialog
{
public:
    explicit CMenus(CWorldPrivate* privateBlock);
    ~CMenus() override = default;

    // The metrics, frames, textures and cells; RESULT_FAIL when any of them cannot be made.
    ResultCode Load() override;
    // The containers, the base's objects, then the textures (kept when the base's release fails).
    ResultCode Release() override;
    // The base's record, then the count (107, else the start-up stops with a message) and the indices.
    ResultCode LoadFromRaw(CStream* stream) override;

    void Back() override;
    void Validate() override;
    void Previous() override;
    // Rebuilt on every call into one array shared by all calls.
    const MenuItem* GetPageItems(uint32_t* count) override;
    void ShowPageNavButtons(C3DContainer* container) override;
    ResultCode GetItemText(const MenuItem* item, WCHAR* text, uint32_t capacity, bool sizing) override;
    // The prompts and the field: centred between the previous and the close buttons.
    uint16_t GetItemWidth(const MenuItem* item) override;
    uint16_t GetItemLines(const MenuItem* item) override;
    float GetPageCentreRatio() override;
    void GetPartOffset(float* out, uint32_t number) override;
    float GetSliderValue(const MenuItem* item) override;
    void SetPartLook(uint32_t part, const MenuItem* item, C3DContainer* container) override;
    void SetNavButtonLook(DialogCode code, C3DContainer* container) override;

    // The nine frame textures, in frame order.
    ResultCode LoadFrameTextures(C3DTexture** textures);
    // The edition emblem of the language (its localised picture when the archive has one).
    ResultCode LoadExtendedEditionButton(uint32_t language);
    // The 172 vertices of the 43 cells; the cell object is locked by the caller.
    ResultCode BuildLayout(float collectionHalfWidth, float collectionHalfHeight, float editionHalfWidth,
                           float editionHalfHeight, float platformHalfWidth, float platformHalfHeight);

    // The state the pages are built from.
    virtual MenuPageState GatherPageState();
    // The play time (or best time) of the record as "(hh:mm:ss)" into its reserved area.
    void FormatPlayTime(ProfileData* record);

    // Text entry: this frame's typed character into the field of an entry page; a confirmed entry runs
    // the page's handler and plays the click sound.
    void RunTextEntry();
    // Finishes the entry of the current entry page with the entry buffer.
    void FinishEntry();
    void OnProfileNameEntered(const WCHAR* text);
    void OnLoginEntered(const WCHAR* text);
    void OnPasswordEntered(const WCHAR* text);
    void OnEmailEntered(const WCHAR* text);

    // The item's string of the menu table, or "MISSING STRING !!!".
    const WCHAR* ItemString(uint32_t id) const;

    C3DTexture* m_apTextures[MENU_TEXTURE_COUNT];
    C3DContainer* m_pGameButtons;
    float m_fBigButtonHalf;
    C3DContainer* m_pLogos;
    uint32_t m_nOnlineStep;
    float m_fCreditsLogoHalf;
    // Until the world's block carries them: timed play and the legal texts offered.
    bool m_bTimedMode;
    bool m_bLegals;
    float m_afSliderSound[3];

protected:
    HiddenObjectsGameData* GameData() const;
    // In symbol mode the text to its symbols, or back.
    void Encode(WCHAR* text) const;
    void Decode(WCHAR* text) const;
    // The typed text (in symbol form) into the field, then the next page; false for no text.
    bool StoreEntry(const WCHAR* entered, WCHAR* field, uint32_t size, MenuPage next);
    // The score client's state reset, with a network engine.
    void ResetScoreClient();

private:
    MenuItem m_aPageItems[MENU_PAGE_CAPACITY];
};
