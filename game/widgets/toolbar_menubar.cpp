/*
 * Loads the menu bar and its buttons, joins them in one container tree and turns clicks on that
 * tree into calls on the world. The buttons are squares of a single object, and one number serves
 * as subset, container id and ToolbarButton value. RefreshButtons chooses the visible form of the
 * objective and zoom buttons, RenderButtons draws the tree, and OnButtonClick searches the same
 * tree. The methods for single buttons bypass the tree and draw straight from m_pButtons.
 */
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/widgets/quad_object.h"
#include "game/widgets/size_from_name.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/toolbar_world.h"
#include "present/auto_load.h"

namespace
{
constexpr const WCHAR* kSection = u"MENUBAR";
constexpr const WCHAR* kMenuBarKey = u"MENUBAR_TEXTURE_FILE_NAME";
constexpr const WCHAR* kMenuBarDefault = u"menubar.png";
constexpr uint32_t kFormat = 0x8010;
constexpr uint32_t kRenderFlags = 0xC29;
constexpr uint32_t kTextureFlags = 1;
constexpr uint32_t kTextureFormat = 0x52;
constexpr uint32_t kNameSize = 260;
constexpr uint32_t kNoId = 0xFFFFFFFFu;

struct ButtonSetting
{
    const WCHAR* m_szX;
    const WCHAR* m_szY;
    QuadCell m_Cell;
};
// Must stay in ToolbarButton order. The two forms of a button share a position because
// RefreshButtons shows one of them at a time. The pause button has the same cell as the zoom-off
// button but gets its own texture in LoadButtons.
constexpr ButtonSetting kButtons[TOOLBAR_BUTTON_COUNT] = {
    {u"OBJCTIF_BUTTON_POS_X", u"OBJCTIF_BUTTON_POS_Y", {0.0f, 0.0f, 0.5f, 0.5f}},
    {u"OBJCTIF_BUTTON_POS_X", u"OBJCTIF_BUTTON_POS_Y", {0.0f, 0.5f, 0.5f, 1.0f}},
    {u"ZOOM_BUTTON_POS_X", u"ZOOM_BUTTON_POS_Y", {0.5f, 0.0f, 1.0f, 0.5f}},
    {u"ZOOM_BUTTON_POS_X", u"ZOOM_BUTTON_POS_Y", {0.5f, 0.5f, 1.0f, 1.0f}},
    {u"PAUSE_BUTTON_POS_X", u"PAUSE_BUTTON_POS_Y", {0.5f, 0.5f, 1.0f, 1.0f}},
};

float ReadFloat(const CParam* param, const WCHAR* key, float fallback)
{
    return param != nullptr ? param->GetFloat(kSection, key, fallback) : fallback;
}

// The part of a picture padded to a power of two that shows: the size its name gives, from the top left.
QuadCell ShownCell(C3DTexture* texture, float width, float height)
{
    // A 60 x 768 picture in a 64 x 1024 texture shows 60 / 64 = 0.9375 of the width and 768 / 1024
    // = 0.75 of the height. A missing texture counts as size 0, which gives the full cell and
    // avoids a division by zero.
    const float tw = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
    const float th = texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0.0f;
    return {0.0f, 0.0f, tw > width ? width / tw : 1.0f, th > height ? height / th : 1.0f};
}
} // namespace

ResultCode CToolbar::LoadMenuBar()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    const CParam* param = m_pPrivate->m_pParamPath;
    m_pMenuBar = engine != nullptr ? engine->CreateObject(kFormat, kRenderFlags) : nullptr;
    if (m_pMenuBar == nullptr || Failed(CreateBlankQuads(m_pMenuBar, 1)))
        return RESULT_FAIL;
    if (Failed(AutoLoad3DObjectTextureFromParam(STORAGE_ARCHIVE, m_pMenuBar, kTextureFlags, kTextureFormat, 0,
                                                kSection, kMenuBarKey, kMenuBarDefault, param, m_pPrivate)))
        return RESULT_FAIL;
    // Uses the same key and default as the texture load above, so size and picture belong to one
    // name. The default carries no size and is refused below, so the settings must supply a name
    // that has one.
    WCHAR name[kNameSize] = {};
    if (param != nullptr)
        param->GetString(kSection, kMenuBarKey, kMenuBarDefault, name, kNameSize);
    else
        StringCopyW(name, kNameSize, kMenuBarDefault);
    int32_t width = -1, height = -1;
    ParseSizeFromName(name, &width, &height);
    // Zero is tested as well as -1, because ParseSizeFromName accepts a name such as
    // "menubar.0x0.png".
    if (width <= 0 || height <= 0)
    {
        Log(m_pPrivate->m_szLogPath, 1,
            u"# CToolbar::Load \"%s\" invalid file format, must be \"name.WidthxHeight.ext\"\n", name);
        return RESULT_FAIL;
    }
    m_fMenuBarWidth = static_cast<float>(width);
    m_fMenuBarHeight = static_cast<float>(height);
    if (Failed(m_pMenuBar->Lock()))
        return RESULT_FAIL;
    // The quad starts at its own origin instead of being centred on it, unlike the band and the
    // buttons.
    WriteQuad(m_pMenuBar, 0, 0.0f, 0.0f, m_fMenuBarWidth, m_fMenuBarHeight, 0xFFFFFFFFu,
              ShownCell(m_pMenuBar->GetTexture(0, 0), m_fMenuBarWidth, m_fMenuBarHeight));
    m_pMenuBar->Unlock(0);
    return RESULT_OK;
}

ResultCode CToolbar::LoadButtons()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    const CParam* param = m_pPrivate->m_pParamPath;
    // The engine is not tested here because Load runs LoadMenuBar first, and that fails without
    // one.
    m_pButtons = engine->CreateObject(kFormat, kRenderFlags);
    if (m_pButtons == nullptr || Failed(CreateBlankQuads(m_pButtons, TOOLBAR_BUTTON_COUNT)) ||
        Failed(m_pButtons->Lock()))
        return RESULT_FAIL;
    // Half the width, as each square is centred on its origin: the default 32 gives corners at -16
    // and 16, and the positions in the settings name the middle of a button.
    const float h = ReadFloat(param, u"BUTTON_WIDTH", 32.0f) / 2.0f;
    for (uint32_t k = 0; k < TOOLBAR_BUTTON_COUNT; ++k)
        WriteQuad(m_pButtons, k, -h, -h, h, h, 0xFFFFFFFFu, kButtons[k].m_Cell);
    m_pButtons->Unlock(0);
    // The first call textures the object as a whole; the second names the pause subset, so that
    // button alone draws from the second picture.
    if (Failed(AutoLoad3DObjectTextureFromParam(STORAGE_ARCHIVE, m_pButtons, kTextureFlags, kTextureFormat, 0,
                                                kSection, u"BUTTONS_MENU_TEXTURE_1_FILE_NAME",
                                                u"buttons.ingame.png", param, m_pPrivate)) ||
        Failed(AutoLoad3DObjectOneTextureFromParam(
            STORAGE_ARCHIVE, m_pButtons, kTextureFlags, kTextureFormat, TOOLBAR_BUTTON_PAUSE, 0, kSection,
            u"BUTTONS_MENU_TEXTURE_2_FILE_NAME", u"buttons.modes.png", param, m_pPrivate)))
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CToolbar::BuildButtonTree()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    const CParam* param = m_pPrivate->m_pParamPath;
    // The root and the bar carry kNoId, which is above the button ids, so OnButtonClick turns away
    // a hit on either of them.
    m_pButtonRoot = engine->CreateContainer(kNoId, 1);
    C3DContainerObject* bar = engine->CreateContainerObject(kNoId, 0);
    if (m_pButtonRoot == nullptr || bar == nullptr)
        return RESULT_FAIL;
    bar->SetObject(m_pMenuBar);
    m_pButtonRoot->AddChild(bar, 1);
    // Read from the same setting as in LoadButtons, so the extents follow the size of the drawn
    // squares.
    const float h = ReadFloat(param, u"BUTTON_WIDTH", 32.0f) / 2.0f;
    for (uint32_t id = 0; id < TOOLBAR_BUTTON_COUNT; ++id)
    {
        C3DContainerObject* button = engine->CreateContainerObject(id, 0);
        if (button == nullptr)
            return RESULT_FAIL;
        button->SetObject(m_pButtons);
        button->SetSubset(static_cast<int32_t>(id));
        const float position[3] = {ReadFloat(param, kButtons[id].m_szX, 0.0f),
                                   ReadFloat(param, kButtons[id].m_szY, 0.0f), 0.0f};
        button->SetPosition(position);
        m_pButtonRoot->AddChild(button, 1);
        // With the default width of 32 these are 16, 17.6, 16, 17.6: the second and fourth reach a
        // tenth further than the drawn square.
        const float extents[4] = {h, 1.1f * h, h, 1.1f * h};
        button->SetExtents(extents);
    }
    return RESULT_OK;
}

void CToolbar::RefreshButtons()
{
    if (m_pButtonRoot == nullptr || m_pWorldFace == nullptr)
        return;
    const bool objective = m_pWorldFace->HasObjective();
    const bool zoom = !m_pWorldFace->IsZoomDisabled();
    // Indexed by button id, with one form of each pair shown. The loop stops before the pause
    // button, whose visibility is left alone.
    const bool shown[4] = {objective, !objective, zoom, !zoom};
    for (uint32_t id = 0; id < 4; ++id)
        if (C3DContainer* button = m_pButtonRoot->FindById(id))
            button->SetVisible(shown[id] ? 1 : 0);
}

void CToolbar::RenderButtons()
{
    if (m_pButtonRoot == nullptr)
        return;
    m_pButtonRoot->Update();
    m_pButtonRoot->Draw(nullptr);
}

ResultCode CToolbar::OnButtonClick(float x, float y)
{
    if (m_pButtonRoot == nullptr || m_pPrivate == nullptr)
        return RESULT_FAIL;
    m_pButtonRoot->Update();
    const float press[2] = {m_pPrivate->m_fPressX, m_pPrivate->m_fPressY};
    const float release[2] = {x, y};
    C3DContainer* pressed = m_pButtonRoot->FindAt(press);
    C3DContainer* hit = m_pButtonRoot->FindAt(release);
    // Press and release must find the same container, so pressing one button and letting go over
    // another does nothing, while moving within one button still counts as a click.
    if (hit == nullptr || hit != pressed)
        return RESULT_FAIL;
    const uint32_t id = hit->GetId();
    if (id >= TOOLBAR_BUTTON_COUNT)
        return RESULT_FAIL;
    // The hit itself is still reported as RESULT_OK when there is no world to act on it.
    if (m_pWorldFace == nullptr)
        return RESULT_OK;
    const bool developer = m_pWorldFace->IsDeveloper();
    switch (id)
    {
    case TOOLBAR_BUTTON_OBJECTIVE:
        m_pWorldFace->ShowObjective();
        break;
    case TOOLBAR_BUTTON_ZOOM:
        // For a developer both forms of the zoom button call DebugSkip; otherwise this one asks
        // for the toggle and the off form does nothing.
        if (developer)
            m_pWorldFace->DebugSkip();
        else
            m_pWorldFace->RequestZoomToggle();
        break;
    case TOOLBAR_BUTTON_ZOOM_OFF:
        if (developer)
            m_pWorldFace->DebugSkip();
        break;
    case TOOLBAR_BUTTON_PAUSE:
        m_pWorldFace->ShowPauseMenu();
        break;
    // The objective-off button ends here: the click has no effect but is still answered with
    // RESULT_OK.
    default:
        break;
    }
    return RESULT_OK;
}

void CToolbar::RenderButton(uint32_t button, const float* position)
{
    if (m_pButtons == nullptr || position == nullptr)
        return;
    // The object is shared by the buttons, so the position has to be set anew before each subset
    // is drawn, and it keeps the last one afterwards.
    m_pButtons->SetPosition(position);
    m_pButtons->DrawSubset(button);
}

void CToolbar::RenderObjectiveButton(const float* position)
{
    RenderButton(TOOLBAR_BUTTON_OBJECTIVE, position);
}

void CToolbar::RenderObjectiveButtonOff(const float* position)
{
    RenderButton(TOOLBAR_BUTTON_OBJECTIVE_OFF, position);
}

void CToolbar::RenderZoomButton(const float* position)
{
    RenderButton(TOOLBAR_BUTTON_ZOOM, position);
}

void CToolbar::RenderZoomButtonOff(const float* position)
{
    RenderButton(TOOLBAR_BUTTON_ZOOM_OFF, position);
}

void CToolbar::RenderPauseButton(const float* position)
{
    RenderButton(TOOLBAR_BUTTON_PAUSE, position);
}
