#pragma once
// The game's world: the one world object of the run. It loads the game on top of the managed world,
// prepares the levels and tooltips of the construction file and drives the game's states each frame.
#include "core/list.h"
#include "core/managed_world.h"
#include "game/levels/level_records.h"
#include "game/menus/menu_item.h"
#include "game/saves/profile_blocks.h"
#include "game/world/game_data.h"
#include "game/world/game_state.h"
#include "game/world/world_camera_limits.h"
#include "present/language_table.h"

#include <cstdint>
#include <string>
#include <vector>

class CBackground;
class CBackgroundInput;
class CBorders;
class CBubbleText;
class CFlashlight;
class CGameTimer;
class CHint;
class CHintInput;
class CInertiaPosition;
class CInertiaInput;
class CLabels;
class CLevel;
class CManagedObject;
class CManagedObject3D;
class CMenuDialogInput;
class CParam;
class CParticules;
class CPopupText;
class CScreenLayeredMenu;
class CStars;
class CMenus;
class CMoreBonus;
class CMoreGames;
class CStream;
class CToolbarInput;
class CToolbar;
class CWorldWidgetFaces;
class CTouchScreenInput;
class CWebScoring;
struct ClickAbuseRule;
struct PlatformRow;

// The data folder beside the program's working folder.
constexpr const WCHAR* DEFAULT_DATA_FOLDER = u"Data_full_Win32\\";
// The class name under which the game keeps its window and its saves.
constexpr const WCHAR* GAME_CLASS_NAME = u"Kiv Adventure";
// The external settings of the desktop platforms.
constexpr const WCHAR* EXTERNAL_SETTINGS_DESKTOP = u"HiddenObjects.External.Desktop.ini";
constexpr const WCHAR* EXTERNAL_SETTINGS_EMBEDDED = u"HiddenObjects.External.Embedded.ini";

// The world's event codes around the building of a scene.
constexpr uint32_t WORLD_EVENT_SCENE_BEGIN = 16;
constexpr uint32_t WORLD_EVENT_SCENE_END = 17;

// Tutorial index of the developer key.
constexpr uint32_t DEVELOPER_TUTORIAL = 8;

class CHiddenObjectsWorld : public CManagedWorld
{
public:
    // Allocates the zero-filled game data block; never fails (the block may be null).
    CHiddenObjectsWorld();
    // Deletes what is still held without releasing it.
    ~CHiddenObjectsWorld() override;

    // The virtual size comes from the game settings; the last two arguments are not used.
    ResultCode Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth, uint8_t fullscreen,
                    uint8_t resizable, uint8_t vsync, uint32_t rotation, const WCHAR* dataFolder,
                    uint16_t virtualWidth, uint16_t virtualHeight) override;
    ResultCode Unload() override;
    ResultCode OnMessage(MessageRecord* message) override;
    // The frame's work of the current state; always 0.
    ResultCode Update() override;
    // The frame of the current state, then the deferred state change; always 0.
    ResultCode Render() override;

    void PreLoad(uint32_t value) override;
    // Sets up the storage; RESULT_FAIL while no options file is read (the defaults stay).
    ResultCode LoadOptions(const WCHAR* appName, const WCHAR* dataFolder) override;
    // RESULT_FAIL without the strings and brightness managers: nothing is written.
    ResultCode SaveOptions() override;
    // Without a strings manager: the subtitle, or the application name for a null subtitle.
    ResultCode GetTitle(const WCHAR* name, const WCHAR* subtitle, WCHAR* out) override;

    ResultCode OnPointerDown(float x, float y, uint32_t pointer) override;
    ResultCode OnPointerMove(float x, float y, uint32_t pointer) override;
    ResultCode OnPointerCancel(float x, float y, uint32_t pointer) override;
    ResultCode OnPointerUp(float x, float y, uint32_t pointer) override;
    ResultCode OnPinch(float scale) override;
    ResultCode OnZoom(float step) override;
    void OnOrientationChange(uint32_t orientation) override;
    void OnAcceleration(float x, float y, float z) override;
    ResultCode OnSystemEvent(uint32_t event) override;

    // Loading and unloading.
    // The game's own loading, run inside Load, each step logged: 0 or RESULT_FAIL.
    virtual ResultCode LoadWorld();
    // Makes the language current (LANGUAGE_NONE keeps the strings manager's) and loads its tables.
    virtual ResultCode LoadGameStrings(uint32_t language);
    // Saves and gives back what LoadWorld made; RESULT_FAIL when a pop-up's release fails.
    virtual ResultCode UnloadWorld();
    // The storage rules and the construction-file prefix; a null data folder means the default one.
    virtual void GetDataFolder(const WCHAR* appName, const WCHAR* dataFolder);
    // The game constants of the settings from [FACEBOOK] to [TIME_ATTACK] ([WEB_SCORING] has its own
    // reader); RESULT_FAIL for a particle index outside 1-4.
    ResultCode ReadGameConstants();
    // The text sizes of [MAIN_FONT] into the world's and the block's text styles.
    void ReadTextStyles();
    // The four [CAMERA] sizes of the background object and pictures.
    void ReadBackgroundSizes();
    // The logo keys of [LOGOS_INTRO] and the first logo state, or GAME_STATE_TITLE_LOADING without one.
    GameState ReadLogoKeys();
    // The larger of the virtual screen's ratios to the background picture's size.
    float GetBackgroundScale() const;
    // m_mBackground: the uniform scale of the background pictures on the virtual screen.
    void SetBackgroundMatrix();
    // The per-param timed settings, read only when timed play is offered.
    void ReadTimedSettings();

    // Construction file and game preparation.
    // The levels, tooltips and tutorial table of the construction file; RESULT_FAIL when a file is missing
    // or short, or a kind is unknown. The flag has no effect.
    ResultCode OnPrepareGame(uint32_t flag);
    // Load, the record of that name with 0, then Show (which reads the scene file of that name): the HUD
    // labels and clock.
    ResultCode PrepareHudElement(CManagedObject3D* element, const WCHAR* record, const WCHAR* scene);
    // The level or tooltip of a construction-file kind, or null for an unknown kind.
    CManagedObject3D* CreateElement(uint32_t kind, uint16_t index);
    // The header-checked construction file of the game's folder, or null (logged).
    CStream* OpenRawFile(const WCHAR* format, int32_t index);
    // The header-checked construction file of that name, or null: logged for the operation as missing, or
    // as unreadable when the file is there.
    CStream* OpenConstructionFile(const WCHAR* name, const WCHAR* operation);
    // The game string of a tutorial page, or -1 past the table.
    int32_t GetTutorialString(uint32_t page) const;

    // States and drawing.
    // Deferred: the state waits until the end of this frame's drawing (the last request wins); else at
    // once. Developer mode with Ctrl held applies every request at once.
    void SetGameState(GameState state, uint8_t deferred);
    void ApplyPendingState();
    // The frame's work of the state, step 7 of the update.
    void UpdateState();
    // The ending menu closed: the title, with the score pages when they are offered.
    void LeaveEndingMenu();
    // Whether the shown logo's time is over.
    bool IsLogoTimeOver();
    // The menu dialog's answer of this frame: DIALOG_CODE_HANDLED without one.
    uint32_t GetDialogCode();
    // A pop-up's answer to the dialog code.
    uint32_t GetPopupAnswer(uint32_t code);
    // The menu dialog's navigation buttons: those asked for shown, the others hidden, then updated.
    void UpdateNavButtons(bool previous, bool next, bool close);
    // The close button alone, for the credits, the legal pages and the ending.
    void UpdateCloseButton();
    // A message pop-up's buttons: the previous one when it has an earlier page, the next one.
    void UpdatePopupButtons();
    // The tutorial state's frame: its buttons, and its pages turned by the pop-up, then by the level.
    void UpdateTutorial();
    // The state's own drawing, before the shared end of the frame.
    void RenderState();
    // The parts of every tooltip.
    void RenderTooltips();
    // The level loading once the screen has faded (at once for a param change).
    void RenderLevelLoading();
    // The extra background of the param the loading level starts with, when it names one.
    void LoadIntroBackground();
    // The level captions of developer mode.
    void RenderDeveloperCaptions();
    // The shared end of every frame: the capture and the pending state, the black screen without focus.
    void RenderFrameEnd();
    // Carries out what the menus left after a menu frame.
    void OnMenuAction(uint32_t action);
    // The cross-fade's progress: 0 when no fade runs.
    float GetFadeRatio() const;
    // The frame just drawn becomes the capture that fades out over the next state.
    void CaptureFrame();
    // The captured screen at full alpha, under the loading, pause and message screens.
    void RenderCapture();
    // Restarts the frame clock and drops the rest of the frame's mouse input after a scene change.
    void RestartFrameClock();
    // The world's event callback with the code.
    void SendWorldEvent(uint32_t code);
    // The view direction from the pointer's place on the screen.
    // The view direction from the pointer, also as the current title scene's slide.
    void SlideToViewFromPointer();
    void SetViewDirectionFromPointer();

    // Game flow.
    ResultCode NewGame(uint32_t mode);
    ResultCode ContinueGame(uint32_t mode);
    // The level of the loaded profile is selected, or the ending starts after the last level.
    ResultCode ContinueSavedLevel();
    ResultCode PlayBonusLevel(uint32_t level);
    // RESULT_FAIL for an index outside the levels (the level count itself: the adventure is over) and for
    // a level that is not available; the level starts in the loading states.
    ResultCode SelectLevel(int32_t index);
    ResultCode SelectParam(int32_t param);
    void StartLevel(int32_t index);
    // A raw file of the construction that opened but could not be read: the error text names it unless
    // one was left; RESULT_FAIL.
    ResultCode FailOnRawFile(const WCHAR* format, int32_t index);
    // Shows the level unless it is shown; a level that cannot be shown fails the game.
    ResultCode ShowLevel(int32_t index);
    // Damaged data that leaves nothing to play: the error text names the file and the frames fail from
    // then on, so that the program ends with its error box.
    void FailOnUnreadableFile(const WCHAR* name);
    // A saved game that cannot be continued: a message box names its file and the menu stays.
    void ShowUnreadableProfile(uint32_t mode, uint32_t slot);
    void OnGameFinished(uint8_t flag);
    // Only while the HUD clock is shown or fading in: the clock stops, and a hidden-object scene whose
    // toolbar still lists objects restores every part's snapshot and starts its param again.
    void CheckTimeOut();
    void RequestMiniGameDone();
    void ShowMoreBonus();
    void ShowPauseMenu();
    void ResumeGame();
    void QuitToTitle();
    void EndingToTitle();
    // record: {i32 string index, u8 clear}.
    void SetObjectiveMessage(int32_t message, uint8_t clear);
    void ShowObjective();
    void ShowTutorial(uint32_t tutorial);
    void RequestZoomToggle();
    void RequestLanguage(uint32_t language);
    void EnableTooltip(uint32_t index);
    void DisableTooltip(uint32_t index);
    void ShowIntroScreen();
    void ShowOutroScreen();
    // The menu's click sound loaded, the unused sounds released and the music started, for a title scene.
    void StartTitleSounds();
    // x and y limited to -1..1.
    void SetViewDirection(const float* direction);
    // With an address: kept and confirmed through the quit page; null: the kept page opens.
    void RequestWebPage(const WCHAR* address);
    void QuitGame();
    // The local date and time, and the completed flag.
    void StampDate(ProfileData* record);
    // The record of the current play mode and profile slot, or null without a chosen game.
    ProfileData* CurrentRecord() const;
    // The current level, or null.
    CManagedObject3D* CurrentLevel() const;
    // The HUD clock, or null.
    CGameTimer* GameTimer() const;
    // Whether the tutorial of that index was seen in the current record (indices past the record: seen).
    bool IsTutorialSeen(uint32_t tutorial) const;
    void MarkTutorialSeen(uint32_t tutorial, uint8_t seen);

    // The menus.
    // The menu dialog through its input face, or null.
    CMenus* Menus() const;
    // The page laid out, when the menu dialog exists.
    void SetMenuPage(MenuPage page);
    // The menus' edition emblem in the language, when the menu dialog exists.
    void ReloadEditionEmblem(uint32_t language);
    // The menu dialog made and its construction record read; RESULT_FAIL (logged when missing).
    ResultCode LoadMenuRecord();
    // The menu dialog's textures and objects, handed to the score client; RESULT_FAIL (logged).
    ResultCode LoadMenuDialog();
    void ReleaseMorePages();
    void ReleaseMenuDialog();
    // Deletes the menu dialog and the pages still held without releasing them.
    void DeleteMenus();
    // The band kept free under the grid pages for the navigation buttons.
    float MorePageReservedHeight() const;
    // The pages open with a language (RESULT_FAIL, nothing kept, when their load fails) and close.
    ResultCode OpenMoreGames(uint32_t language);
    void CloseMoreGames();
    ResultCode OpenMoreBonus(uint32_t language);
    void CloseMoreBonus();
    // The current language, then language 0 (the bonus page also none); false when none opened.
    bool OpenMorePage(bool bonus);
    // The menu dialog's update and drawing.
    void RenderMenuFrame();
    void RenderMainMenu();
    void RenderPauseMenu();
    void UpdateMorePage();
    // The page shown; closed by the close buttons.
    void RenderMorePage();
    // The credits logos placed and their clicks read.
    void UpdateCreditsLogos();
    // The credits logos and the navigation buttons over the credits and the legal pages.
    void RenderPageButtons();
    void PlayMenuClick();

    // Finds the more-games list in the archives, keeps its reader and reads whether the page is offered.
    virtual ResultCode LoadMoreGames();
    // Looks the partner list up; nothing of it is kept.
    virtual ResultCode OnLoadPartners();

    // Camera and view
    // Applies a zoom request and keeps a position and zoom inside the limits of the frame (the current
    // level's).
    void ClampCamera(const CameraFrame& frame, float* position, float* zoom, float step, uint8_t toggle,
                     float* rubberBand, uint8_t held);
    // Starts an eased move to the position (its y negated) and zoom, unless the level locks its zoom.
    void SetCameraTarget(const float* position, float zoom);
    // The fit zoom at the left edge and the top or bottom of the picture.
    void MoveCameraToTop();
    void MoveCameraToBottom();
    void StopCameraMove();
    // The camera at the level's starting corner, at the fit zoom.
    void ResetCameraTarget();
    // Unless a move runs: the starting corner, clamped, with this frame's zoom requests.
    void UpdateCamera();
    // The update's camera step: the eased move, the clamp while playing, the matrices.
    void UpdateCameraFrame(bool fading);
    // The camera, fit and clock views of the frame; the current one is built when none is given.
    void ApplyCamera(const CameraFrame* frame = nullptr);
    bool IsZoomDisabled() const;
    float GetFitScale(float width, float height, uint8_t noToolbar, uint8_t noMenuBar) const;
    float GetWidthScale(float width, float height, uint8_t noMenuBar) const;
    float GetHeightScale(float width, float height, uint8_t noToolbar) const;
    CameraFrame CurrentCameraFrame() const;
    float FitZoom() const;
    float MenuBarWidth() const;
    float ToolbarHeight() const;

    // Pointer, keyboard and messages
    // The two points of a pinch: the zoom follows their distance.
    ResultCode OnPinch(float x1, float y1, float x2, float y2);
    ResultCode DispatchTooltipClick(float x, float y);
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume, bool stopWhenSilent);
    // Developer key F4: closes the pop-up or tutorial, or solves the current step.
    void DebugSkip();
    // Developer keys F9 and F11: the current profile read again (F9 saves it first) and its level selected.
    void ReloadCurrentProfile(bool save);
    // The update's clocks: the missed-click series and the rubber band.
    void UpdateInputClocks();
    // The work of the penalty state: back to play when its time is over.
    void UpdateAbusePenalty();
    ClickAbuseRule AbuseRule() const;
    // The candidates before the level, in order; true when one took the release.
    bool OfferReleaseToWidgets(float x, float y, CManagedObject3D* level);
    void ClickLevel(float x, float y, CManagedObject3D* level);
    void OnSceneMiss(CManagedObject3D* level);
    // The base rule of a level without a face of its own.
    bool LevelCanZoom(CManagedObject3D* level) const;
    void OnDeveloperKey(uint32_t key);
    void OnDeveloperEscape();

    HiddenObjectsGameData* GameData() const;
    // The running platform's row, or null.
    const PlatformRow* GetPlatformRow() const;

    // Save folder and start flags.
    // The value of "APPDATA" and a "/" into out (MAX_PATH); empty when there is none.
    void GetAppDataFolder(WCHAR* out);
    // The path of a saved file in the user's save folder into out (MAX_PATH; empty when it does not
    // fit). With create set the folders are made first; without, a file of the older naming is moved to
    // the path. Always 0.
    ResultCode GetSaveFilePath(const WCHAR* name, uint8_t create, WCHAR* out);
    // The start flags of "prefetch.params" in the data folder; RESULT_FAIL only when it does not open.
    ResultCode LoadPrefetchParams();
    // One profile name of the options file: marker 2 and 32 characters (always terminated in memory).
    ResultCode ReadProfileName(WCHAR* name, CStream* stream);
    ResultCode WriteProfileName(const WCHAR* name, CStream* stream);
    // The options file's fields after its version and marker, into the world and the game block.
    ResultCode ReadOptionFields(CStream* stream);
    // The key of the account password in the protected storage.
    void GetPasswordKey(WCHAR* out);
    // The options as the file holds them; false without the managers they come from.
    bool CollectOptions(std::vector<uint8_t>* bytes);
    // Writes the options when they differ from what was last written or tried (called every frame).
    void SaveChangedOptions();
    // What the options are now counts as written (the end of the world's load).
    void KeepOptionsAsSaved();
    // A saved file that cannot be read is renamed beside, never written over; the log says so.
    void KeepUnreadableFile(const WCHAR* operation, const WCHAR* path);
    // After a save that worked, the saves that failed before are tried again.
    void RetryPendingSaves();
    // A save failed: the player is told on the screen, once until a save works again.
    void TellSaveFailed();
    // A save worked: once nothing waits to be written, the next failure is told again.
    void ClearSaveFailure();
    // The notice of a failed save, or of settings that were reset, over the frame while it lasts; the
    // reset settings are told once the title's menu shows.
    void UpdateSaveNotice();
    void RenderSaveNotice();
    void StartNotice(const WCHAR* stringKey);
    // The slot's profile file of a mode could not be read (kept beside as damaged).
    bool IsProfileDamaged(uint32_t slot) const;

    // Profiles. mode and slot select the record mode x 3 + slot; PLAY_MODE_NONE and slots past 2 fail.
    // Reads the slot's profile file into its record; with full set the world and its elements too when
    // the record says a game is in progress.
    ResultCode OnLoadProfile(uint32_t mode, uint32_t slot, uint8_t full);
    ResultCode OnSaveProfile(uint32_t mode, uint32_t slot);
    // Nothing (0) while the current game is a bonus replay.
    ResultCode SaveCurrentProfile(uint32_t slot, uint32_t mode);
    // The record and the world start from the default profile; the record's completed flag stays.
    ResultCode OnLoadVirginProfile(uint32_t mode, uint32_t slot);
    // Removes the slot's file of that mode (and its damaged copies) and resets its record, with clearName
    // its name too.
    void DeleteProfile(uint32_t mode, uint32_t slot, uint8_t clearName);
    // The frame's time onto the record's play time and the current level's time.
    void AddPlayTime(uint32_t mode, uint32_t slot);
    // Rewrites only the record part of the slot's file, keeping the saved game behind it: for a record
    // changed outside the game being played (an accepted score). RESULT_FAIL without a valid file.
    ResultCode SaveProfileRecord(uint32_t mode, uint32_t slot);
    // The reader and the writer of a profile file body.
    ResultCode LoadProfile(CStream* stream, ProfileData* record, uint8_t full, uint8_t isDefault);
    ResultCode SaveProfile(CStream* stream, const ProfileData* record);
    void ResetProfileData(ProfileData* record, uint32_t levelCount);
    void CopyProfileData(ProfileData* destination, const ProfileData* source, uint32_t levelCount);
    // The play time becomes the best time when it is not longer; else RESULT_FAIL.
    ResultCode KeepBestTime(ProfileData* record);
    // Every record gets a level-time table with all times none, then the normal and timed files of
    // every slot are read (record part only).
    ResultCode PrepareProfiles();
    // The record part of one file at start; a file that cannot be read is kept beside as damaged.
    void ReadProfileAtStart(uint32_t mode, uint32_t slot);
    // Frees the level-time tables of the records.
    void ReleaseProfiles();

    // Game texts.
    // The game string of an id of the current table, or "MISSING STRING !!!".
    const WCHAR* GameString(int32_t id) const;
    // A string file of the archives read whole as one text, one line per string, into out
    // (GAME_TEXT_SIZE characters); RESULT_FAIL when it is missing, too big or bad.
    ResultCode OnWhoisTextEx(const WCHAR* path, WCHAR* out);
    // The language's credits text with the platform's extra credits and the closing lines, wrapped to
    // the screen into m_pCreditsText and measured; it enters from the bottom.
    ResultCode LoadCredits(uint32_t language);
    void ReleaseCreditsText();
    // The language's legal text as one line per string into m_listTextLines (a line that starts with the
    // legal mark is a link); the text starts at the top.
    ResultCode Load_Legals(uint32_t language);
    void ReleaseTextLines();
    // The credits text at its scroll position, and once more above or below it as it wraps round.
    void RenderCreditsText();
    // The legal lines that lie on the screen; a clicked link asks for its web page.
    void RenderTextLines();
    // The level's next queued message, else that of the first tooltip with one, into the "ingame" pop-up,
    // then the state (deferred when the message fits on one page); RESULT_FAIL with nothing to show.
    ResultCode ShowLevelMessage(GameState state);
    // The intro message of the next level's param into the "waiting" pop-up, with its spoken sound;
    // RESULT_FAIL when there is none.
    ResultCode ShowLevelIntro();
    // The credits text (credits set) or the legal lines in the current language, else in language 0.
    ResultCode LoadPageText(bool credits);
    // Whether the "ingame" pop-up holds a message.
    bool HasIngameMessage() const;

    // The widgets' load steps between the more-games list and the game's preparation; RESULT_FAIL at the
    // first failing one.
    ResultCode LoadWidgets();
    // Releases and deletes the widgets in the unload order (the score client at its place among them).
    void ReleaseWidgets();
    // Deletes the widgets still held without releasing them.
    void DeleteWidgets();
    // The drag inertia of the scene view, or null.
    CInertiaPosition* ViewInertia() const;
    // The drag inertia of the credits and legal texts, or null.
    CInertiaPosition* TextInertia() const;
    // This frame's vertical glide of the credits and legal texts.
    float TextInertiaStep();
    // The hint button and the toolbar through their input faces; null when the object has none.
    CHintInput* HintInput() const;
    CToolbarInput* ToolbarInput() const;
    // The widgets as their classes, for the levels; null while they are not made.
    CHint* Hint() const;
    CToolbar* Toolbar() const;
    CBackground* Background() const;
    // A pop-up member as its class, or null.
    static CPopupText* PopupText(CProfileMessageBox* box);
    // The CBackground step: its pictures and first logo, which becomes the starting state.
    ResultCode LoadBackground();
    // A layered screen made, loaded and given its record "%s_menu_%d.raw"; RESULT_FAIL after its line.
    ResultCode LoadLayeredScreen(CScreenLayeredMenu*& member, uint16_t id, const WCHAR* step);
    // The four pop-ups in their order, each created with the game text style.
    ResultCode LoadPopups();
    // Releases and deletes the pop-ups in their order; RESULT_FAIL at once when a release fails.
    ResultCode ReleasePopups();
    // A logged step of a widget that reads its construction file "record" before its load; false after
    // its failure line (a missing file has the missing-file line instead).
    template <typename Widget, typename Member>
    bool LoadRecordWidget(Member*& member, const WCHAR* record, const WCHAR* step);
    // The header-checked construction file of a widget, or null (logged).
    CStream* OpenWidgetRaw(const WCHAR* format, int32_t index);
    // The pop-up of a message state ("waiting", "ingame", "objectif", "tuto"), or null.
    CPopupText* StatePopup() const;
    // The widgets' share of the playing frame's update and drawing (current: the level as a CLevel, or
    // null).
    void UpdatePlayingWidgets(CManagedObject3D* level, CLevel* current);
    void RenderPlayingWidgets(CManagedObject3D* level);
    // The "waiting" pop-up over the captured screen and the extra background, then the small loading
    // picture.
    void RenderIntroPopup(CBackground* background);
    // The loading picture over the veil, when the backgrounds are there.
    void RenderLoading(CBackground* background);
    // A pop-up over what lies behind it, with the navigation buttons.
    void RenderPopup(CPopupText* popup, bool screenshot, bool veil, bool extra);

    GameState m_nGameState;
    GameState m_nPrevGameState;
    GameState m_nPendingGameState;
    uint8_t m_bTextFirstPass;
    float m_fTextScroll;
    float m_vTextSize[3];
    CInertiaInput* m_pInertiaCredits = nullptr;

    // Camera and view
    float m_fZoom;
    float m_fZoomStep;
    uint8_t m_bZoomToggle;
    float m_vCamera[3];
    uint8_t m_bPointerDown;
    float m_fRubberBand;
    uint8_t m_bCameraMove;
    float m_fCameraMoveProgress;
    float m_vCameraTarget[3];
    float m_fTargetZoom;
    float m_fAutoCenterSpeed;

    // Pointer, keyboard and messages
    float m_vPointerLast[3] = {};
    float m_vPointerDown[3] = {};
    float m_fPinchDistance = 0.0f;
    float m_fAbuseTimer;
    float m_fPenaltyTimer;
    uint8_t m_nAbuseCount;
    uint8_t m_bTiltCalibrated = 0;
    float m_vTiltRest[2] = {};
    float m_vTiltLast[2] = {};

    uint32_t m_nRequestedLanguage;
    CInertiaInput* m_pInertiaPos = nullptr;
    // The online score client, only with a network engine and the online scores offered.
    CWebScoring* m_pWebScoring = nullptr;
    // The hint and the toolbar keep their state in the profile.
    CProfileBlock* m_pHint = nullptr;
    CStars* m_pStars = nullptr;
    CProfileBlock* m_pToolbar = nullptr;
    CBorders* m_pBorders = nullptr;
    CBackgroundInput* m_pBackground = nullptr;
    CParticules* m_pParticules = nullptr;
    CFlashlight* m_pFlashlight = nullptr;
    CBubbleText* m_pBubbleText = nullptr;
    CTouchScreenInput* m_pTouchScreen = nullptr;
    CScreenLayeredMenu* m_pIntroScreen = nullptr;
    CScreenLayeredMenu* m_pOutroScreen = nullptr;
    // The one of the two shown now (not owned).
    CScreenLayeredMenu* m_pCurrentScreen = nullptr;
    // The faces through which the toolbar, the pop-ups and the flashlight reach the world.
    CWorldWidgetFaces* m_pWidgetFaces = nullptr;
    CMenuDialogInput* m_pMenuDialog = nullptr;
    CMoreGames* m_pMoreGames = nullptr;
    CMoreBonus* m_pMoreBonus = nullptr;
    // Levels and tooltips in construction-file order.
    CManagedObject3D** m_ppLevels;
    uint32_t m_nLevelCount;
    int32_t m_nCurrentLevel;
    int32_t m_nNextLevel;
    int32_t m_nNextParam;
    // Set by FailOnUnreadableFile.
    bool m_bDataFault = false;
    uint32_t m_nLevelDone;
    CManagedObject3D** m_ppTooltips;
    uint32_t m_nTooltipCount;
    uint32_t m_nTooltipBusy;
    CManagedObject* m_pGameTimer = nullptr;
    CLabels* m_pLabels = nullptr;
    CProfileMessageBox* m_pPopupObjective = nullptr;
    int32_t m_nObjectiveMessage;
    CProfileMessageBox* m_pPopupWaiting = nullptr;
    CProfileMessageBox* m_pPopupIngame = nullptr;
    CProfileMessageBox* m_pPopupTuto = nullptr;
    // The credits text (GAME_TEXT_SIZE characters) and the legal text's lines (TextLine).
    WCHAR* m_pCreditsText = nullptr;
    CList m_listTextLines;
    uint32_t m_nLanguage;
    float m_fMusicVolume;
    float m_fSoundVolume;
    uint16_t m_nBrightness;
    // The options last written or tried, and whether that save failed.
    std::vector<uint8_t> m_abOptionsTried;
    std::u16string m_szPasswordTried;
    uint8_t m_bOptionsPending = 0;
    // The current game's profile save failed; the slot's files that could not be read, by mode.
    uint8_t m_bProfilePending = 0;
    // The slot whose game the world holds (-1 none).
    int32_t m_nGameSlot = -1;
    uint8_t m_abProfileDamaged[PROFILE_MODE_COUNT][PROFILE_SLOT_COUNT] = {};
    // A failed save was told since the last one that worked; the notice's ticks left on the screen.
    uint8_t m_bSaveFailureTold = 0;
    float m_fSaveNoticeTicks = 0.0f;
    int32_t m_nSaveNoticeString = -1;
    // The options file could not be read: its settings were reset, not yet told.
    uint8_t m_bOptionsResetUntold = 0;
};

// The setting "LOGO_TEXTURE_%03d_%s" of [LOGOS_INTRO] for the logo (0-3) and the platform's code into out
// (size characters): a leading star is dropped; any other value stays empty when flag is set.
void GetIntroLogoKey(uint32_t logo, uint32_t platform, const CParam* reader, WCHAR* out, uint32_t size,
                     uint8_t flag);

// The loss of focus counts as not handled (the flag is process-wide).
void ResetFocusLossHandled();

// A new game world, or null when memory runs out.
CHiddenObjectsWorld* CreateWorld();
