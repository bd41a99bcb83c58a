// The widgets' steps of the world's load, in their logged order, and their release.
#include "core/log.h"
#include "core/param.h"
#include "game/hidden_objects_world.h"
#include "game/web_scoring.h"
#include "game/widgets/borders.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/inertia_position.h"
#include "game/widgets/touch_screen.h"

#include <new>

namespace
{
// The step's line before its work.
void LogStep(const WCHAR* logPath, const WCHAR* step)
{
    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - %s\n", step);
}

// A new widget kept in the member before its load, so that a failed load is released with the rest.
template <typename Widget, typename Member> Widget* MakeWidget(CWorldPrivate* p, Member*& member)
{
    auto* widget = new (std::nothrow) Widget(p);
    member = widget;
    return widget;
}

// A logged load step of a widget made with the world's private block; false after its failure line.
template <typename Widget, typename Member>
bool LoadWidget(CWorldPrivate* p, Member*& member, const WCHAR* step, const WCHAR* failure)
{
    LogStep(p->m_szLogPath, step);
    Widget* widget = MakeWidget<Widget>(p, member);
    if (widget != nullptr && !Failed(widget->Load()))
        return true;
    Log(p->m_szLogPath, 0, u"# CHiddenObjectsWorld::Load failed! %s error\n", failure);
    return false;
}

// Releases and deletes a widget held through one of its faces; the pointer is cleared.
template <typename Member> void ReleaseWidget(Member*& member)
{
    if (member == nullptr)
        return;
    if (auto* component = dynamic_cast<CWorldComponent*>(member))
        component->Release();
    delete member;
    member = nullptr;
}

int32_t GameInt(const CParam* game, const WCHAR* section, const WCHAR* key, int32_t value)
{
    return game != nullptr ? game->GetInt(section, key, value) : value;
}
} // namespace

ResultCode CHiddenObjectsWorld::LoadWidgets()
{
    CWorldPrivate* p = m_pPrivate;
    const WCHAR* logPath = p->m_szLogPath;
    const CParam* game = p->m_pParamPath;

    // CToolbar: made here once its class exists.

    if (!LoadWidget<CBorders>(p, m_pBorders, u"CBorders", u"CBorders"))
        return RESULT_FAIL;

    // CHint and CStars: made here once the sample has "%s_menu_hint.raw" and "%s_menu_stars.raw".
    // CParticules: loaded here once the sample has the particle pictures.

    if (!LoadWidget<CFlashlight>(p, m_pFlashlight, u"CFlashlight", u"CFlashlight"))
        return RESULT_FAIL;
    // The flashlight's playfield is set here once the toolbar gives the band's height.

    // CBubbleText: loaded here once the sample has the bubble pictures.

    LogStep(logPath, u"CTouchScreen");
    const float touchWidth = game != nullptr ? game->GetFloat(u"TOUCH_SCREEN", u"TOUCH_WIDTH", 32.0f) : 32.0f;
    const uint32_t touchColor =
        (static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_A", 255)) << 24) |
        (static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_R", 255)) << 16) |
        (static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_G", 255)) << 8) |
        static_cast<uint32_t>(GameInt(game, u"TOUCH_SCREEN", u"TOUCH_COLOR_B", 0));
    CTouchScreen* touch = MakeWidget<CTouchScreen>(p, m_pTouchScreen);
    if (touch == nullptr ||
        touch->Load(touchWidth / 2.0f, touchColor, u"TOUCH_SCREEN", u"TOUCH_TEXTURE_FILE_NAME") != RESULT_OK)
        return RESULT_FAIL;

    if (!LoadWidget<CInertiaPosition>(p, m_pInertiaPos, u"CInertiaPosition pos", u"CInertiaPosition"))
        return RESULT_FAIL;

    if (!LoadWidget<CInertiaPosition>(p, m_pInertiaCredits, u"CInertiaPosition credits",
                                      u"CInertiaPosition credits"))
        return RESULT_FAIL;

    // CScreenLayeredMenu intro and outro: made here once the sample has "%s_menu_0.raw" and "%s_menu_1.raw".
    LogStep(logPath, u"m_pMenuDialog->Load");
    if (Failed(LoadMenuDialog()))
        return RESULT_FAIL;
    // CPopupText objectif, waiting, ingame and tuto: made here once the pop-up text is the profile's
    // message box.
    return RESULT_OK;
}

void CHiddenObjectsWorld::ReleaseWidgets()
{
    ReleaseWidget(m_pBorders);
    ReleaseWidget(m_pFlashlight);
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
    ReleaseMenuDialog();
}

void CHiddenObjectsWorld::DeleteWidgets()
{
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
    return dynamic_cast<CInertiaPosition*>(m_pInertiaPos);
}
