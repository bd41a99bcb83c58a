#pragma once
// The game's menu dialog: the items and navigation buttons of every page, their texts and looks, the
// entry pages' rules and what a confirmed entry does.
#include "game/menus/menu_dialog.h"
#include "game/menus/menu_pages.h"
#include "game/online/web_scoring_pages.h"
#include "game/world/input_targets.h"
#include "present/nine_patch.h"

#include <cstdint>

class C3DTexture;
class CWebScoring;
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

// The free-standing screen buttons of the menus, by container id.
typedef uint32_t GameButton;
constexpr GameButton GAME_BUTTON_WEB_SITE = 21;
constexpr GameButton GAME_BUTTON_WEB_SITE_MORE_GAMES = 22;
constexpr GameButton GAME_BUTTON_EDITION = 23;
constexpr GameButton GAME_BUTTON_STOP = 24;
constexpr GameButton GAME_BUTTON_PLATFORM = 25;
constexpr GameButton GAME_BUTTON_SOCIAL_1 = 27;
constexpr GameButton GAME_BUTTON_SOCIAL_2 = 28;
// No button was clicked.
constexpr GameButton GAME_BUTTON_NONE = 30;
// The credits logos, and the answer for none.
constexpr uint32_t CREDITS_LOGO_EDITOR = 6;
constexpr uint32_t CREDITS_LOGO_GRAPH = 7;
constexpr uint32_t CREDITS_LOGO_DEV = 8;
constexpr uint32_t CREDITS_LOGO_NONE = 107;
// The mask of the main menu's game buttons.
constexpr uint32_t GAME_BUTTONS_MAIN_MENU = 997;
// The stop button beside the timed play's clock.
constexpr uint32_t GAME_BUTTONS_TIMED_PLAY = 0x08;

// The online step of the menus: an account request or the scores being sent over three frames.
enum OnlineStep : uint32_t
{
    ONLINE_STEP_SEND_USER = 1,
    ONLINE_STEP_SEND_USER_NEXT = 2,
    ONLINE_STEP_USER_SENT = 3,
    ONLINE_STEP_SEND_SCORES = 4,
    ONLINE_STEP_SEND_SCORES_NEXT = 5,
    ONLINE_STEP_SCORE_SENT = 6
};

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

class CMenus : public CMenuDialog, public CMenuDialogInput, public CScorePages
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

    // Clears the frame's action, then updates the page.
    void Update() override;
    // The page, this frame's pointer input on it, the text entry and the online step.
    void Render() override;
    void PlayClickSound() override;
    // The current page laid out again.
    void RefreshPage() override;
    using CMenuDialog::SetPage;
    // The score client's side: the step, the result page and a new upload.
    void SetPage(uint32_t page) override;
    void SetOnlineStep(uint32_t step) override;
    // Every finished, unsent record queued anew, then the sending page.
    void SubmitScores() override;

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
    // the page's handler and plays the click sound (true).
    bool RunTextEntry();
    // Finishes the entry of the current entry page with the entry buffer.
    void FinishEntry();
    void OnProfileNameEntered(const WCHAR* text);
    void OnLoginEntered(const WCHAR* text);
    void OnPasswordEntered(const WCHAR* text);
    void OnEmailEntered(const WCHAR* text);

    // The item's string of the menu table, or "MISSING STRING !!!".
    const WCHAR* ItemString(uint32_t id) const;

    // What a click on the container of that id does.
    void OnItemClick(uint32_t id);
    // The OK button of a confirmation page.
    void OnConfirm();
    // A held pointer on a slider moves its value.
    void DragSlider(uint32_t id, C3DContainer* slider);
    // One frame of the account request or the score upload.
    void RunOnlineStep();
    // The window re-created in the other display mode; the program ends when that fails.
    void ToggleFullscreen();

    // The in-game buttons: made hidden by Load; shown by bits of the mask or by ids.
    ResultCode CreateGameButtons(float collectionHalfWidth, float collectionHalfHeight,
                                 float editionHalfWidth, float editionHalfHeight, float platformHalfWidth,
                                 float platformHalfHeight);
    void HideGameButtons();
    void ShowGameButtons(uint32_t mask);
    void ShowGameButtonsById(const GameButton* ids, uint32_t count);
    void UpdateGameButtons();
    void RenderGameButtons();
    // The button under the press and the release of this frame's click, else GAME_BUTTON_NONE.
    GameButton GetClickedGameButton();
    // The games texture while a mini-game needs it.
    ResultCode LoadGamesButton();
    void ReleaseGamesButton();
    // The credits logos and the version text; kept when already made.
    ResultCode LoadLogosCredits();
    void ReleaseLogos();
    // The logo under the press and the release of this frame's click, else CREDITS_LOGO_NONE.
    uint32_t GetClickedLogo();
    void RenderLogos();

    C3DTexture* m_apTextures[MENU_TEXTURE_COUNT];
    // The frames' textures: the frames show them, the menus give them back.
    C3DTexture* m_apFrameTextures[NINE_PATCH_PARTS];
    C3DContainer* m_pGameButtons;
    float m_fBigButtonHalf;
    C3DContainer* m_pLogos;
    uint32_t m_nOnlineStep;
    float m_fCreditsLogoHalf;
    float m_afSliderSound[3];
    // The click of this frame had an effect (it plays the click sound).
    bool m_bClickTaken;

protected:
    HiddenObjectsGameData* GameData() const;
    // In symbol mode the text to its symbols, or back.
    void Encode(WCHAR* text) const;
    void Decode(WCHAR* text) const;
    // The typed text (in symbol form) into the field, then the next page; false for no text.
    bool StoreEntry(const WCHAR* entered, WCHAR* field, uint32_t size, MenuPage next);
    // The score client, only with a network engine; else null.
    CWebScoring* ScoreClient() const;
    // The score client's state reset, with a network engine.
    void ResetScoreClient();

private:
    // " " and the unreadable mark after the text of a slot whose profile file could not be read.
    void AppendUnreadableMark(uint32_t slot, WCHAR* text, uint32_t capacity);
    MenuItem m_aPageItems[MENU_PAGE_CAPACITY];
    // The display mode the page's items were made for: its "Full screen" or "Window" item follows a
    // switch made elsewhere (Alt+Enter).
    bool m_bPageFullscreen = false;
};
