#pragma once
// The game's world: the one world object of the run. It loads the game on top of the managed world and
// drives it each frame.
#include "core/managed_world.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/world_camera_limits.h"
#include "present/language_table.h"

#include <cstdint>

class CBackgroundInput;
class CHintInput;
class CInertiaInput;
class CManagedObject3D;
class CMenuDialogInput;
class CToolbar;
class CTouchScreenInput;
struct ClickAbuseRule;

// The data folder beside the program's working folder.
constexpr const WCHAR* DEFAULT_DATA_FOLDER = u"Data_full_Win32\\";
// The class name under which the game keeps its window and its saves.
constexpr const WCHAR* GAME_CLASS_NAME = u"Kiv Adventure";
// The external settings of the desktop platforms.
constexpr const WCHAR* EXTERNAL_SETTINGS_DESKTOP = u"HiddenObjects.External.Desktop.ini";

class CHiddenObjectsWorld : public CManagedWorld
{
public:
    // Allocates the zero-filled game data block; never fails (the block may be null).
    CHiddenObjectsWorld();
    ~CHiddenObjectsWorld() override;

    // The virtual size comes from the game settings; the last two arguments are not used.
    ResultCode Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth, uint8_t fullscreen,
                    uint8_t resizable, uint8_t vsync, uint32_t rotation, const WCHAR* dataFolder,
                    uint16_t virtualWidth, uint16_t virtualHeight) override;
    ResultCode Unload() override;
    ResultCode OnMessage(MessageRecord* message) override;
    // While the window has no focus the game pauses: only the frame clock restarts.
    ResultCode Update() override;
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

    // The game's own loading, run inside Load: 0 or RESULT_FAIL.
    virtual ResultCode LoadWorld();
    // Makes the language current (LANGUAGE_NONE keeps the strings manager's) and loads its tables.
    virtual ResultCode LoadGameStrings(uint32_t language);
    // Saves and gives back what LoadWorld made.
    virtual ResultCode UnloadWorld();
    // The storage rules and the construction-file prefix; a null data folder means the default one.
    virtual void GetDataFolder(const WCHAR* appName, const WCHAR* dataFolder);

    // The world's state as the camera and input use it.
    CManagedObject3D* CurrentLevel() const;
    // Deferred: the state waits for the end of the frame's drawing (the last request wins); else at once.
    void SetGameState(GameState state, uint8_t deferred);
    void ApplyPendingState();
    // x and y limited to -1..1.
    void SetViewDirection(const float* direction);

    // Camera and view
    // Applies a zoom request and keeps a position and zoom inside the current level's limits.
    void ClampCamera(float* position, float* zoom, float step, uint8_t toggle, float* rubberBand,
                     uint8_t held);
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
    // The camera, fit and clock views of the frame.
    void ApplyCamera();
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

    GameState m_nGameState = GAME_STATE_TITLE_LOADING;
    GameState m_nPrevGameState = GAME_STATE_NONE;
    GameState m_nPendingGameState = GAME_STATE_NONE;
    float m_fTextScroll = 0.0f;
    uint32_t m_nRequestedLanguage = LANGUAGE_NONE;
    CManagedObject3D** m_ppLevels = nullptr;
    uint32_t m_nLevelCount = 0;
    int32_t m_nCurrentLevel = -1;
    uint32_t m_nLevelDone = 0;
    CManagedObject3D** m_ppTooltips = nullptr;
    uint32_t m_nTooltipCount = 0;
    uint32_t m_nTooltipBusy = 0;

    // Camera and view
    float m_fZoom = -1.0f;
    float m_fZoomStep = 0.0f;
    uint8_t m_bZoomToggle = 0;
    float m_vCamera[3] = {};
    uint8_t m_bPointerDown = 0;
    float m_fRubberBand = 0.0f;
    uint8_t m_bCameraMove = 0;
    float m_fCameraMoveProgress = 0.0f;
    float m_vCameraTarget[3] = {};
    float m_fTargetZoom = -1.0f;
    float m_fAutoCenterSpeed = 0.0f;

    // Pointer, keyboard and messages
    float m_vPointerLast[3] = {};
    float m_vPointerDown[3] = {};
    float m_fPinchDistance = 0.0f;
    float m_fAbuseTimer = 0.0f;
    float m_fPenaltyTimer = 0.0f;
    uint8_t m_nAbuseCount = 1;
    uint8_t m_bTiltCalibrated = 0;
    float m_vTiltRest[2] = {};
    float m_vTiltLast[2] = {};
    // The objects that take pointer input, through their faces; null until their classes exist.
    CInertiaInput* m_pInertiaCredits = nullptr;
    CInertiaInput* m_pInertiaPos = nullptr;
    CHintInput* m_pHint = nullptr;
    CBackgroundInput* m_pBackground = nullptr;
    CTouchScreenInput* m_pTouchScreen = nullptr;
    CMenuDialogInput* m_pMenuDialog = nullptr;
    // Widgets of the toolbar: the band with the object list and the menu bar with its buttons.
    CToolbar* m_pToolbar = nullptr;

    uint32_t m_nLanguage;
    float m_fMusicVolume;
    float m_fSoundVolume;
    uint16_t m_nBrightness;
};

// A new game world, or null when memory runs out.
CHiddenObjectsWorld* CreateWorld();
