// The widgets' steps of the world's load, in their logged order, their release, and the faces through
// which the widgets reach the world: the toolbar's world, the pop-ups' host and the playfield.
#include "core/format_string.h"
#include "core/log.h"
#include "core/param.h"
#include "game/levels/game_timer.h"
#include "game/levels/labels.h"
#include "game/levels/level.h"
#include "game/menus/menus.h"
#include "game/online/web_scoring.h"
#include "game/widgets/background.h"
#include "game/widgets/borders.h"
#include "game/widgets/bubble_text.h"
#include "game/widgets/draw_text_callback.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/hint.h"
#include "game/widgets/inertia_position.h"
#include "game/widgets/particules.h"
#include "game/widgets/playfield.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/popup_text_host.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/widgets/stars.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/toolbar_world.h"
#include "game/widgets/touch_screen.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/world_helpers.h"
#include "present/managed_object3d.h"
#include "present/screenshot.h"

#include <new>

namespace
{
// The particles' sprites: the four sizes on the whole texture, then each size on the four cells.
constexpr float kSpriteSizes[4] = {15.0f, 20.0f, 25.0f, 100.0f};
// Spin, blink and spark.
constexpr uint32_t kParticuleKinds = 14;

// The step's line before its work.
void LogStep(const WCHAR* logPath, const WCHAR* step)
{
    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - %s\n", step);
}

void LogFailure(const WCHAR* logPath, const WCHAR* failure)
{
    Log(logPath, 0, u"# CHiddenObjectsWorld::Load failed! %s error\n", failure);
}

// A new widget kept in the member before its load, so that a failed load is released with the rest.
template <typename Widget, typename Member, typename... Arguments>
Widget* MakeWidget(Member*& member, Arguments... arguments)
{
    // The allocation does not throw, so the member and the result may both be null and callers
    // must test. The member's old pointer is overwritten without a delete, so it must be empty
    // beforehand.
    auto* widget = new (std::nothrow) Widget(arguments...);
    member = widget;
    return widget;
}

// A logged load step of a widget made with the world's private block; false after its failure line.
template <typename Widget, typename Member>
bool LoadWidget(CWorldPrivate* p, Member*& member, const WCHAR* step, const WCHAR* failure)
{
    LogStep(p->m_szLogPath, step);
    // The typed pointer is kept for Load because the member may be declared as a face without that
    // method. After a failed Load the object stays in the member, where the release functions find
    // it.
    Widget* widget = MakeWidget<Widget>(member, p);
    if (widget != nullptr && !Failed(widget->Load()))
        return true;
    LogFailure(p->m_szLogPath, failure);
    return false;
}

// Releases and deletes a widget held through one of its faces; the pointer is cleared.
template <typename Member> void ReleaseWidget(Member*& member)
{
    if (member == nullptr)
        return;
    // A member's declared type need not offer Release, so the object is asked at run time which
    // base has it. The else keeps an object with both bases from being released twice; one with
    // neither is just deleted.
    if (auto* component = dynamic_cast<CWorldComponent*>(member))
        component->Release();
    else if (auto* element = dynamic_cast<CManagedObject*>(member))
        element->Release();
    delete member;
    member = nullptr;
}

template <typename Member> void DeleteWidget(Member*& member)
{
    // No Release is called here, so a widget that needs one must have had it already. Deleting
    // null does nothing, and the cleared pointer makes a second call harmless.
    delete member;
    member = nullptr;
}

int32_t GameInt(const CParam* game, const WCHAR* section, const WCHAR* key, int32_t value)
{
    // Without a parameter file the caller's default is returned, so the load code can read
    // settings without testing the pointer each time.
    return game != nullptr ? game->GetInt(section, key, value) : value;
}

float GameFloat(const CParam* game, const WCHAR* section, const WCHAR* key, float value)
{
    return game != nullptr ? game->GetFloat(section, key, value) : value;
}

// The toolbar's throw: the drag inertia of the world's kind, held by value.
class CToolbarInertiaPosition : public CToolbarInertia
{
public:
    // The inertia is a member, not a pointer, so it lives and dies with this wrapper. Load is not
    // part of the overridden calls: CreateToolbarInertia runs it before handing the object out.
    explicit CToolbarInertiaPosition(CWorldPrivate* p) : m_Inertia(p) {}
    ResultCode Load() { return m_Inertia.Load(); }
    ResultCode Begin(float x, float y) override { return m_Inertia.Begin(x, y); }
    ResultCode Move(float x, float y) override { return m_Inertia.Move(x, y); }
    ResultCode End(float x, float y) override { return m_Inertia.End(x, y); }
    void GetDelta(float* out) override { m_Inertia.GetDelta(out); }
    void Stop() override { m_Inertia.Stop(); }

private:
    CInertiaPosition m_Inertia;
};
} // namespace

// What the toolbar, the pop-ups and the flashlight ask of the world.
class CWorldWidgetFaces : public CToolbarWorld, public CPopupTextHost, public CPlayfield
{
public:
    // The world pointer is borrowed. The world itself holds this object in m_pWidgetFaces, and
    // widgets keep pointers to it, so it has to outlive them.
    explicit CWorldWidgetFaces(CHiddenObjectsWorld* world) : m_pWorld(world) {}

    // CToolbarWorld
    CZelphFont* GetToolbarFont() override { return m_pWorld->m_pFont; }
    CStringsManager* GetToolbarStrings() override { return m_pWorld->m_pStringsManager; }
    uint32_t GetStringsMode() override { return m_pWorld->m_nFontType; }
    void GetToolbarTextSize(float* width, float* height) override
    {
        const HiddenObjectsGameData* data = m_pWorld->GameData();
        *width = data != nullptr ? data->m_ToolbarTextStyle.m_fWidth : 0.0f;
        *height = data != nullptr ? data->m_ToolbarTextStyle.m_fHeight : 0.0f;
    }
    uint8_t GetStorageSource() override { return static_cast<uint8_t>(m_pWorld->GetTextureSource()); }
    CToolbarScene* GetToolbarScene(uint32_t level) override
    {
        // The level is an index from zero, so a value equal to the count is already out of range.
        // A level that does not implement CToolbarScene also comes back as null.
        if (m_pWorld->m_ppLevels == nullptr || level >= m_pWorld->m_nLevelCount)
            return nullptr;
        return dynamic_cast<CToolbarScene*>(m_pWorld->m_ppLevels[level]);
    }
    // A message number of -1 stands for no objective; 0 is a valid message.
    bool HasObjective() override { return m_pWorld->m_nObjectiveMessage != -1; }
    bool IsZoomDisabled() override { return m_pWorld->IsZoomDisabled(); }
    bool IsDeveloper() override
    {
        const HiddenObjectsGameData* data = m_pWorld->GameData();
        return data != nullptr && data->m_bDeveloper != 0;
    }
    void ShowObjective() override { m_pWorld->ShowObjective(); }
    void RequestZoomToggle() override { m_pWorld->RequestZoomToggle(); }
    void DebugSkip() override { m_pWorld->DebugSkip(); }
    void ShowPauseMenu() override { m_pWorld->ShowPauseMenu(); }
    CToolbarInertia* CreateToolbarInertia() override
    {
        // The caller gets either a loaded object or null, never one whose Load failed. No pointer
        // is kept here, so deleting the object is left to whoever receives it.
        auto* inertia = new (std::nothrow) CToolbarInertiaPosition(m_pWorld->m_pPrivate);
        if (inertia != nullptr && Failed(inertia->Load()))
        {
            delete inertia;
            return nullptr;
        }
        return inertia;
    }

    // CPopupTextHost: the speakers' labels are the world's labels object.
    bool AreLabelsShown() const override
    {
        return m_pWorld->m_pLabels != nullptr && m_pWorld->m_pLabels->m_bVisible;
    }
    bool GetLabel(int32_t index, PopupLabel* out) const override
    {
        return m_pWorld->m_pLabels != nullptr && m_pWorld->m_pLabels->GetLabel(index, out);
    }
    void RenderLabel(int32_t index, float alpha) override
    {
        if (m_pWorld->m_pLabels != nullptr)
            m_pWorld->m_pLabels->Render(index, alpha);
    }
    void SetBubbleRect(float textWidth, float textHeight, bool arrowLeft) override
    {
        if (m_pWorld->m_pBubbleText != nullptr)
            m_pWorld->m_pBubbleText->SetRect(textWidth, textHeight, arrowLeft);
    }
    void SetBubblePosition(const float* point) override
    {
        if (m_pWorld->m_pBubbleText != nullptr)
            m_pWorld->m_pBubbleText->SetPosition(point[0], point[1], point[2]);
    }
    void RenderBubble(uint8_t alpha) override
    {
        if (m_pWorld->m_pBubbleText != nullptr)
            m_pWorld->m_pBubbleText->RenderWithAlpha(alpha);
    }
    void PlayClickSound() override
    {
        if (m_pWorld->m_pMenuDialog != nullptr)
            m_pWorld->m_pMenuDialog->PlayClickSound();
    }
    float GetNarrowWidth() const override
    {
        // The width is the gap between the two button positions less one and a half button widths.
        // With positions 900 and 300 and a width of 200 it is 900 - 300 - 300 = 300.
        const CParam* game = m_pWorld->m_pPrivate->m_pParamPath;
        return GameFloat(game, u"MENU_DIALOG", u"NAV_NEXT_BUTTON_POS_X", 1.0f) -
               GameFloat(game, u"MENU_DIALOG", u"NAV_NEXT_EX_BUTTON_POS_X", 1.0f) -
               1.5f * GameFloat(game, u"MENU_DIALOG", u"NORMAL_BUTTON_WIDTH", 1.0f);
    }
    void RenderScreenshot(uint8_t alpha) override
    {
        if (m_pWorld->m_pScreenshot != nullptr)
            m_pWorld->m_pScreenshot->RenderWithAlpha(alpha);
    }
    CBackground* GetBackground() override { return m_pWorld->Background(); }
    uint16_t GetPopupTextBorder() const override
    {
        const HiddenObjectsGameData* data = m_pWorld->GameData();
        return data != nullptr ? data->m_nPopupTextBorder : 0;
    }
    uint16_t GetTextFlags() const override
    {
        const HiddenObjectsGameData* data = m_pWorld->GameData();
        return data != nullptr ? data->m_nTextFlags : 0;
    }

    // CPlayfield
    float GetPlayfieldLeft() const override
    {
        CManagedObject3D* level = m_pWorld->CurrentLevel();
        CToolbarInput* toolbar = m_pWorld->ToolbarInput();
        // The playfield starts at the screen's left edge when the level hides the menu bar or no
        // toolbar exists; otherwise it starts where the bar ends. Having no current level counts
        // as the bar being visible.
        if ((level != nullptr && level->IsMenuBarHidden()) || toolbar == nullptr)
            return 0.0f;
        return toolbar->GetMenuBarWidth();
    }
    float GetPlayfieldBottom() const override
    {
        // Measured in virtual units, not window pixels. With a virtual height of 768 and a band of
        // 100, the playfield ends at 668; with the toolbar hidden or absent it ends at 768.
        const float height = static_cast<float>(m_pWorld->m_pPrivate->m_nVirtualHeight);
        CManagedObject3D* level = m_pWorld->CurrentLevel();
        CToolbarInput* toolbar = m_pWorld->ToolbarInput();
        if ((level != nullptr && level->IsToolbarHidden()) || toolbar == nullptr)
            return height;
        return height - toolbar->GetBandHeight();
    }

private:
    CHiddenObjectsWorld* m_pWorld;
};

template <typename Widget, typename Member>
bool CHiddenObjectsWorld::LoadRecordWidget(Member*& member, const WCHAR* record, const WCHAR* step)
{
    // For widgets whose layout comes from a raw record: the record is read first and Load runs on
    // the filled widget. LoadLayeredScreen uses the opposite order, so the two are not
    // interchangeable.
    LogStep(m_pPrivate->m_szLogPath, step);
    Widget* widget = MakeWidget<Widget>(member, m_pPrivate);
    if (widget == nullptr)
        return false;
    {
        // The inner block ends the stream holder's life before the widget's Load begins.
        CStreamHolder raw(OpenWidgetRaw(record, 0));
        if (raw.Get() == nullptr)
            return false;
        if (Failed(widget->LoadFromRaw(raw.Get())))
        {
            // The same format and index go to the failure report as to the opening, so both refer
            // to the same file.
            FailOnRawFile(record, 0);
            return false;
        }
    }
    if (Failed(widget->Load()))
    {
        LogFailure(m_pPrivate->m_szLogPath, step);
        return false;
    }
    return true;
}

CStream* CHiddenObjectsWorld::OpenWidgetRaw(const WCHAR* format, int32_t index)
{
    WCHAR name[MAX_PATH];
    // The folder fills the first placeholder and the index the second. A format such as the hint's
    // has only the first, and the index is then ignored. The game data is used without a test, so
    // it must exist before any widget record is opened.
    FormatStringN(name, MAX_PATH, format, GameData()->m_szRawFolder, static_cast<int>(index));
    return OpenConstructionFile(name, u"Load");
}

ResultCode CHiddenObjectsWorld::LoadBackground()
{
    HiddenObjectsGameData* data = GameData();
    auto* background = MakeWidget<CBackground>(m_pBackground, m_pPrivate);
    if (background == nullptr)
        return RESULT_FAIL;
    // The keys are handed over before Load, which decides how many logos have been shown and so
    // which state follows.
    background->SetLogoKeys(data->m_aszLogoKeys);
    if (Failed(background->Load()))
        return RESULT_FAIL;
    // A count below the maximum puts the world in the matching logo state. At the maximum or
    // above, the game state is left as it was.
    if (background->m_nLogoShown < BACKGROUND_LOGO_COUNT)
        m_nGameState = LogoState(background->m_nLogoShown);
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::LoadWidgets()
{
    CWorldPrivate* p = m_pPrivate;
    const WCHAR* logPath = p->m_szLogPath;
    const CParam* game = p->m_pParamPath;
    // The faces are made before any widget because the toolbar, the flashlight and the pop-ups all
    // receive a pointer to them. An object left from an earlier load is reused. Any later failure
    // returns at once and leaves the widgets made so far in their members for the release
    // functions.
    if (m_pWidgetFaces == nullptr)
        m_pWidgetFaces = new (std::nothrow) CWorldWidgetFaces(this);
    if (m_pWidgetFaces == nullptr)
        return RESULT_FAIL;

    LogStep(logPath, u"CToolbar");
    CToolbar* toolbar = MakeWidget<CToolbar>(m_pToolbar, p, static_cast<CToolbarWorld*>(m_pWidgetFaces));
    if (toolbar == nullptr || Failed(toolbar->Load()))
    {
        LogFailure(logPath, u"CToolbar");
        return RESULT_FAIL;
    }

    if (!LoadWidget<CBorders>(p, m_pBorders, u"CBorders", u"CBorders"))
        return RESULT_FAIL;

    // The stars are attempted only once the hint has loaded, so the log shows the step that
    // stopped the load.
    if (!LoadRecordWidget<CHint>(m_pHint, u"%s_menu_hint.raw", u"CHint") ||
        !LoadRecordWidget<CStars>(m_pStars, u"%s_menu_stars.raw", u"CStars"))
        return RESULT_FAIL;

    LogStep(logPath, u"CParticules");
    CParticules* particules = MakeWidget<CParticules>(m_pParticules, p);
    if (particules == nullptr)
        return RESULT_FAIL;
    particules->SetTextCallback(DrawTextCallback);
    particules->SetTextCallbackData(static_cast<CWorld*>(this));
    // The callback and the mask are set before Load. The mask 14 is 2 + 4 + 8, one bit for each
    // enabled kind; RenderPlayingWidgets later uses the bit 4 to split the drawing into two
    // passes.
    particules->SetEnableMask(kParticuleKinds);
    ParticuleSprite sprites[PARTICULE_SPRITE_COUNT] = {};
    for (uint32_t size = 0; size < 4; ++size)
    {
        // Entries 0 to 3 use cell 0, the whole texture. The inner loop fills 4 to 19 in groups of
        // four, one group per cell: cell 3 with size index 2 lands at 4 * 3 + 2 = 14, a sprite of
        // size 25. The array therefore needs at least 20 entries.
        sprites[size] = {kSpriteSizes[size], 0};
        for (uint32_t cell = 1; cell <= 4; ++cell)
            sprites[4 * cell + size] = {kSpriteSizes[size], cell};
    }
    if (Failed(particules->Load(sprites)))
        return RESULT_FAIL;

    if (!LoadWidget<CFlashlight>(p, m_pFlashlight, u"CFlashlight", u"CFlashlight"))
        return RESULT_FAIL;
    // The playfield is set only after a successful load, when the member is known not to be null.
    m_pFlashlight->SetPlayfield(m_pWidgetFaces);

    if (!LoadWidget<CBubbleText>(p, m_pBubbleText, u"CBubbleText", u"CBubbleText"))
        return RESULT_FAIL;

    LogStep(logPath, u"CTouchScreen");
    const float touchWidth = GameFloat(game, u"TOUCH_SCREEN", u"TOUCH_WIDTH", 32.0f);
    // Packed as alpha, red, green, blue from the highest byte down; the defaults give 0xFFFFFF00,
    // opaque yellow. The values are not clamped, so each key has to stay within 0 to 255 or it
    // spills into its neighbours' bits.
    const uint32_t touchColor =
        (static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_A", 255)) << 24) |
        (static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_R", 255)) << 16) |
        (static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_G", 255)) << 8) |
        static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_B", 0));
    CTouchScreen* touch = MakeWidget<CTouchScreen>(m_pTouchScreen, p);
    // Load takes half the configured width, 16 for the default 32. The comparison is with
    // RESULT_OK itself, so any other code ends the load, whether or not Failed would count it as a
    // failure.
    if (touch == nullptr ||
        touch->Load(touchWidth / 2.0f, touchColor, u"TOUCH_SCREEN", u"TOUCH_TEXTURE_FILE_NAME") != RESULT_OK)
        return RESULT_FAIL;

    if (!LoadWidget<CInertiaPosition>(p, m_pInertiaPos, u"CInertiaPosition pos", u"CInertiaPosition"))
        return RESULT_FAIL;

    if (!LoadWidget<CInertiaPosition>(p, m_pInertiaCredits, u"CInertiaPosition credits",
                                      u"CInertiaPosition credits"))
        return RESULT_FAIL;

    // The ids 0 and 1 also choose the record file, so the intro reads the one ending in
    // _menu_0.raw and the outro the one ending in _menu_1.raw.
    if (Failed(LoadLayeredScreen(m_pIntroScreen, 0, u"CScreenLayeredMenu intro")) ||
        Failed(LoadLayeredScreen(m_pOutroScreen, 1, u"CScreenLayeredMenu outro")))
        return RESULT_FAIL;

    LogStep(logPath, u"m_pMenuDialog->Load");
    if (Failed(LoadMenuDialog()))
        return RESULT_FAIL;

    // The pop-ups come last, and their result becomes the result of the whole load.
    return LoadPopups();
}

ResultCode CHiddenObjectsWorld::LoadLayeredScreen(CScreenLayeredMenu*& member, uint16_t id, const WCHAR* step)
{
    LogStep(m_pPrivate->m_szLogPath, step);
    CScreenLayeredMenu* screen = MakeWidget<CScreenLayeredMenu>(member, m_pPrivate, id);
    // The screen is loaded first and its record read into it afterwards. Only a failure of this
    // first part writes the failure line below.
    if (screen == nullptr || Failed(screen->Load()))
    {
        LogFailure(m_pPrivate->m_szLogPath, step);
        return RESULT_FAIL;
    }
    // A missing file ends the step here without a report from this function, while a record that
    // cannot be read goes through FailOnRawFile.
    CStreamHolder raw(OpenWidgetRaw(u"%s_menu_%d.raw", id));
    if (raw.Get() == nullptr)
        return RESULT_FAIL;
    return Failed(screen->LoadFromRaw(raw.Get())) ? FailOnRawFile(u"%s_menu_%d.raw", id) : RESULT_OK;
}

ResultCode CHiddenObjectsWorld::LoadPopups()
{
    const WCHAR* logPath = m_pPrivate->m_szLogPath;
    // The same text size serves all four pop-ups, so the game text style must be filled in before
    // this runs.
    const float size[2] = {m_GameTextStyle.m_fWidth, m_GameTextStyle.m_fHeight};
    struct Step
    {
        // The table holds the addresses of the members, so the loop can store each new pop-up
        // straight into the world. A null failure text means that the step fails without a line of
        // its own, as for the objective.
        CProfileMessageBox** m_ppMember;
        const WCHAR* m_szStep;
        const WCHAR* m_szFailure;
    };
    const Step steps[] = {
        {&m_pPopupObjective, u"CPopupText objectif", nullptr},
        {&m_pPopupWaiting, u"CPopupText waiting", u"CPopupText waiting"},
        {&m_pPopupIngame, u"CPopupText ingame", u"CPopupText ingame"},
        {&m_pPopupTuto, u"CPopupText tuto", u"CPopupText tuto"},
    };
    for (const Step& step : steps)
    {
        LogStep(logPath, step.m_szStep);
        CPopupText* popup = MakeWidget<CPopupText>(*step.m_ppMember, m_pPrivate);
        // The host is set before Create, so the pop-up can already reach the world while it is
        // being built.
        if (popup != nullptr)
            popup->SetHost(m_pWidgetFaces);
        if (popup == nullptr || Failed(popup->Create(size)))
        {
            if (step.m_szFailure != nullptr)
                LogFailure(logPath, step.m_szFailure);
            return RESULT_FAIL;
        }
    }
    return RESULT_OK;
}

void CHiddenObjectsWorld::ReleaseWidgets()
{
    // Each widget is released, deleted and cleared in one go. The pop-ups have their own function,
    // and the faces object is kept until DeleteWidgets because remaining pop-ups still point to
    // it.
    ReleaseWidget(m_pHint);
    ReleaseWidget(m_pStars);
    ReleaseWidget(m_pToolbar);
    ReleaseWidget(m_pBorders);
    ReleaseWidget(m_pBackground);
    ReleaseWidget(m_pParticules);
    ReleaseWidget(m_pFlashlight);
    ReleaseWidget(m_pBubbleText);
    ReleaseWidget(m_pTouchScreen);
    ReleaseMorePages();
    ReleaseWidget(m_pInertiaPos);
    if (m_pWebScoring != nullptr)
    {
        m_pWebScoring->Release();
        delete m_pWebScoring;
        m_pWebScoring = nullptr;
    }
    ReleaseWidget(m_pInertiaCredits);
    // This pointer is cleared, not deleted, ahead of the two screens, so that it cannot be left
    // pointing at one that is gone.
    m_pCurrentScreen = nullptr;
    ReleaseWidget(m_pIntroScreen);
    ReleaseWidget(m_pOutroScreen);
    ReleaseMenuDialog();
}

ResultCode CHiddenObjectsWorld::ReleasePopups()
{
    for (CProfileMessageBox** member : {&m_pPopupObjective, &m_pPopupWaiting, &m_pPopupIngame, &m_pPopupTuto})
    {
        if (*member == nullptr)
            continue;
        CPopupText* popup = PopupText(*member);
        // A failed release stops the loop with this pop-up and the later ones still in their
        // members. Those already handled are null, so another call skips them and resumes at the
        // one that failed. A box that is not a CPopupText is deleted without a release.
        if (popup != nullptr && Failed(popup->Release()))
            return RESULT_FAIL;
        DeleteWidget(*member);
    }
    return RESULT_OK;
}

void CHiddenObjectsWorld::DeleteWidgets()
{
    // The final pass deletes whatever is still held, without releasing it. Members already emptied
    // by ReleaseWidgets or ReleasePopups are null and cost nothing here.
    DeleteWidget(m_pHint);
    DeleteWidget(m_pStars);
    DeleteWidget(m_pToolbar);
    DeleteWidget(m_pBorders);
    DeleteWidget(m_pBackground);
    DeleteWidget(m_pParticules);
    DeleteWidget(m_pFlashlight);
    DeleteWidget(m_pBubbleText);
    DeleteWidget(m_pTouchScreen);
    DeleteWidget(m_pInertiaPos);
    DeleteWidget(m_pInertiaCredits);
    m_pCurrentScreen = nullptr;
    DeleteWidget(m_pIntroScreen);
    DeleteWidget(m_pOutroScreen);
    DeleteWidget(m_pPopupObjective);
    DeleteWidget(m_pPopupWaiting);
    DeleteWidget(m_pPopupIngame);
    DeleteWidget(m_pPopupTuto);
    // The faces go after the toolbar, the flashlight and the pop-ups, which were all given a
    // pointer to them.
    DeleteWidget(m_pWidgetFaces);
    delete m_pBorders;
    delete m_pFlashlight;
    delete m_pTouchScreen;
    delete m_pInertiaPos;
    delete m_pInertiaCredits;
    m_pBorders = nullptr;
    m_pFlashlight = nullptr;
    m_pTouchScreen = nullptr;
    m_pInertiaPos = nullptr;
    m_pInertiaCredits = nullptr;
    DeleteMenus();
}

CInertiaPosition* CHiddenObjectsWorld::ViewInertia() const
{
    // The member is held through a more general type, so the cast recovers the full widget. Null
    // means either no widget or one of another class, and callers have to allow for both.
    return dynamic_cast<CInertiaPosition*>(m_pInertiaPos);
}

CInertiaPosition* CHiddenObjectsWorld::TextInertia() const
{
    return dynamic_cast<CInertiaPosition*>(m_pInertiaCredits);
}

float CHiddenObjectsWorld::TextInertiaStep()
{
    CInertiaPosition* inertia = TextInertia();
    if (inertia == nullptr)
        return 0.0f;
    // The array starts at zero, and only its second component, the vertical one, is used. A delta
    // of 8 becomes a step of 2; without an inertia object the text does not move.
    float delta[3] = {};
    inertia->GetDelta(delta);
    return 0.25f * delta[1];
}

CHint* CHiddenObjectsWorld::Hint() const
{
    return dynamic_cast<CHint*>(m_pHint);
}

CToolbar* CHiddenObjectsWorld::Toolbar() const
{
    return dynamic_cast<CToolbar*>(m_pToolbar);
}

CBackground* CHiddenObjectsWorld::Background() const
{
    return dynamic_cast<CBackground*>(m_pBackground);
}

CPopupText* CHiddenObjectsWorld::PopupText(CProfileMessageBox* box)
{
    return dynamic_cast<CPopupText*>(box);
}

CPopupText* CHiddenObjectsWorld::StatePopup() const
{
    // Several states share one pop-up: the three intro states use the waiting one, and the ending
    // states use the in-game one along with level messages. Every other state gives null, which
    // RenderPopup accepts.
    switch (m_nGameState)
    {
    case GAME_STATE_LEVEL_INTRO_FADE:
    case GAME_STATE_LEVEL_INTRO_START:
    case GAME_STATE_LEVEL_INTRO:
        return PopupText(m_pPopupWaiting);
    case GAME_STATE_LEVEL_MESSAGE:
    case GAME_STATE_ENDING_PREPARE:
    case GAME_STATE_ENDING_MESSAGE:
        return PopupText(m_pPopupIngame);
    case GAME_STATE_OBJECTIVE:
        return PopupText(m_pPopupObjective);
    case GAME_STATE_TUTORIAL:
        return PopupText(m_pPopupTuto);
    default:
        return nullptr;
    }
}

void CHiddenObjectsWorld::UpdatePlayingWidgets(CManagedObject3D* level, CLevel* current)
{
    // Particles and the level's star advance before the message test below, so they keep moving
    // while a message holds back the toolbar and the hint.
    if (m_pParticules != nullptr)
        m_pParticules->Update();
    if (current != nullptr)
        current->UpdateStar();
    // The toolbar and the hint wait while the level has a message queued.
    if (current != nullptr && current->PeekMessageId() != -1)
        return;
    if (auto* toolbar = dynamic_cast<CWorldComponent*>(m_pToolbar))
        toolbar->Update();
    if (CHint* hint = Hint())
    {
        // The marker is updated even while the level pauses the hint; only the charge stops. The
        // level is used without a test, so the caller must pass a real one, whereas current may be
        // null and is passed on as it is.
        hint->UpdateMarker();
        if (!level->IsHintPaused())
            hint->UpdateCharge(current);
    }
}

void CHiddenObjectsWorld::RenderPlayingWidgets(CManagedObject3D* level)
{
    // Drawing runs from back to front. Particles with this bit go under the interface, and the
    // last call draws the complement of the mask over everything, so no kind is drawn twice.
    constexpr uint32_t kSceneParticules = 4;
    if (m_pParticules != nullptr)
        m_pParticules->RenderKinds(kSceneParticules);
    // Outside timed mode the timer is treated as absent, which skips the clock and its stop button
    // together.
    if (CGameTimer* timer = GameData()->m_nPlayMode == PLAY_MODE_TIMED ? GameTimer() : nullptr)
    {
        // The alpha is applied before it is tested, so the buttons follow this frame's value and
        // take no clicks while the clock is fully faded out.
        timer->ApplyAlpha();
        CMenus* menus = Menus();
        if (menus != nullptr && timer->m_fAlpha > 0.0f)
        {
            // The stop button ends the clock's time at once: the param starts again.
            menus->ShowGameButtons(GAME_BUTTONS_TIMED_PLAY);
            menus->UpdateGameButtons();
            // The click is read after the update and kept in a local, so the buttons are still
            // drawn in this frame before the restart can change the state of play.
            const GameButton button = menus->GetClickedGameButton();
            menus->RenderGameButtons();
            if (button == GAME_BUTTON_STOP)
            {
                menus->PlayClickSound();
                CheckTimeOut();
            }
        }
        timer->Render();
    }
    CHint* hint = Hint();
    // The marker is drawn either here, under the toolbar, or after the menu bar, depending on the
    // flag. The two tests are opposites, so it appears once per frame.
    if (hint != nullptr && !hint->m_bMarkerOnTop)
        hint->RenderMarker();
    CToolbar* toolbar = Toolbar();
    if (toolbar != nullptr && !level->IsToolbarHidden())
    {
        toolbar->RenderBand();
        toolbar->RenderItems();
        toolbar->RenderFrame();
    }
    // The tooltips follow the menu bar: a level that hides the bar hides them as well, along with
    // the toolbar's and the hint's buttons. The toolbar's band has its own test above, so either
    // can be shown alone.
    if (!level->IsMenuBarHidden())
    {
        if (toolbar != nullptr)
            toolbar->RenderButtons();
        if (hint != nullptr)
            hint->RenderButton(0.0f);
        RenderTooltips();
    }
    if (hint != nullptr && hint->m_bMarkerOnTop)
        hint->RenderMarker();
    if (m_pParticules != nullptr)
        m_pParticules->RenderKinds(~kSceneParticules);
}

void CHiddenObjectsWorld::RenderPopup(CPopupText* popup, bool screenshot, bool veil, bool extra)
{
    if (popup == nullptr)
        return;
    // The background goes first so that the pop-up's own content lies over it; the three flags
    // affect only that first call.
    popup->RenderBackground(screenshot, veil, extra);
    popup->Render();
}
