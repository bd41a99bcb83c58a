/*
 * Holds what paged menus share: the slider quad, the five navigation buttons, the click sound, the
 * text helpers and the dialog code of a frame. Sizes and button positions are taken from members
 * that must be filled before Load and CreateNavButtons build engine objects from them; Release
 * gives those objects back. Update clears the frame's action before it passes on to the item
 * containers, while GetDialogCode turns keys and clicks into an answer. Symbols and wrapping come
 * from the managed world, with plain fallbacks when its strings manager or font is absent.
 */
#include "game/menus/menu_dialog.h"

#include "core/managed_world.h"
#include "core/stream.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/menus/menu_scene.h"
#include "present/auto_load.h"
#include "present/nine_patch.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"
#include "sound/sound_buffer.h"
#include "sound/sound_engine.h"
#include "sound/sounds_manager.h"

#include <cstdlib>

namespace
{
constexpr uint32_t kTextureFlags = 0x1;
constexpr uint32_t kTextureFormat = 0x52;
constexpr const WCHAR* kSection = u"MENU_DIALOG";
// Entry i belongs to m_aNavButtons[i], so both must keep one order. The order also settles
// overlaps, because NavButtonAt searches from the end.
constexpr DialogCode kNavCodes[MENU_NAV_BUTTON_COUNT] = {
    DIALOG_CODE_CLOSE_EX, DIALOG_CODE_CLOSE, DIALOG_CODE_NEXT_EX, DIALOG_CODE_NEXT, DIALOG_CODE_PREVIOUS};
// Key indices of the world's input state.
constexpr uint32_t kKeyBackspace = 27;
constexpr uint32_t kKeySpace = 20;
constexpr uint32_t kKeyReturn = 26;
constexpr uint32_t kKeyNext = 43;

// One strip quad per subset: subset i is vertices 4i to 4i + 3.
bool MakeQuadSubsets(C3DObject* object, uint32_t count)
{
    // On success the object is left locked, so the caller has to finish with Unlock. On failure it
    // stays in the caller's member, where Release picks it up. Three quads take 12 vertices and 12
    // indices.
    if (Failed(object->Create(count, 4 * count, 4 * count)) || Failed(object->Lock()))
        return false;
    object->SetSequentialIndices();
    for (uint32_t i = 0; i < count; ++i)
    {
        // For i = 2 this covers vertices 8 to 11 and indices 8 to 11, a strip of 2 triangles.
        object->SetBatch(i, 4 * i, 4, 4 * i, 4, 2, 0, 1, -1);
        object->SetIndexRange(4 * i, 4);
    }
    return true;
}
} // namespace

// MENU_NO_SOUND keeps both click sound methods idle until LoadFromRaw supplies a number. Null
// containers are taken by the update and drawing methods as nothing to do.
CMenuDialog::CMenuDialog(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_fBorderSize(0.0f), m_pFrameButtons(nullptr), m_pFrameItems(nullptr),
      m_fWidthBorderRatio(0.0f), m_fHeightFontRatio(0.0f), m_fSliderHalfWidth(1.0f),
      m_fSliderHalfHeight(1.0f), m_fNormalButtonHalf(1.0f), m_fSmallButtonHalf(1.0f),
      m_fSmallBorderRatioX(0.0f), m_fSmallBorderRatioY(0.0f), m_fButtonSpacing(0.0f), m_nTextBorder(0),
      m_nPage(MENU_PAGE_NONE), m_pItemTexts(nullptr), m_nAction(MENU_ACTION_NONE), m_pNavObject(nullptr),
      m_pSliderObject(nullptr), m_pItemContainer(nullptr), m_pEntryText(nullptr), m_szEntry{},
      m_bMaskEntry(0), m_aNavButtons{}, m_pNavContainer(nullptr), m_pfnDrawText(nullptr),
      m_nClickSound(MENU_NO_SOUND)
{
}

CMenuDialog::~CMenuDialog()
{
    // std::free needs memory from the malloc family, so whoever fills m_pItemTexts must allocate
    // it that way. After Release the pointer is null and this does nothing.
    std::free(m_pItemTexts);
}

CManagedWorld* CMenuDialog::World() const
{
    // The cast is unchecked: it holds only while the private block's world really is a
    // CManagedWorld.
    return m_pPrivate != nullptr ? static_cast<CManagedWorld*>(m_pPrivate->m_pWorld) : nullptr;
}

WCHAR CMenuDialog::Symbol(uint32_t n) const
{
    const CManagedWorld* world = World();
    const CStringsManager* strings = world != nullptr ? world->m_pStringsManager : nullptr;
    // The count and the vector's size are separate values, so the index must pass both. The
    // fallback uses n as a character code: 32 is a space, 95 an underscore and 124 a vertical bar.
    if (strings == nullptr || n >= strings->m_nSymbolCount || n >= strings->m_aSymbols.size())
        return static_cast<WCHAR>(n);
    return strings->m_aSymbols[n];
}

void CMenuDialog::ToLineBreaks(WCHAR* text) const
{
    const WCHAR lineBreak = Symbol(SYMBOL_LINE_BREAK);
    // One character replaces one character, so the length stays the same and no second buffer is
    // needed.
    for (; *text != 0; ++text)
        if (*text == lineBreak)
            *text = u'\n';
}

void CMenuDialog::WrapMenuText(const WCHAR* text, WCHAR* out, uint32_t capacity, uint16_t width) const
{
    CManagedWorld* world = World();
    if (world == nullptr || world->m_pFont == nullptr)
    {
        // Without a font there are no widths to wrap by, so the text is copied and cut at capacity
        // - 1 characters. capacity must be at least 1, since the terminator is written even for an
        // empty text.
        uint32_t i = 0;
        for (; i + 1 < capacity && text[i] != 0; ++i)
            out[i] = text[i];
        out[i] = 0;
        return;
    }
    const CStringsManager* strings = world->m_pStringsManager;
    world->m_pFont->WrapText(world->m_MenuTextStyle.m_fWidth, world->m_MenuTextStyle.m_fHeight, text, out,
                             capacity, width, Symbol(SYMBOL_BREAK),
                             strings != nullptr ? strings->m_szNoEndChars : nullptr,
                             strings != nullptr ? strings->m_szNoStartChars : nullptr, 0);
}

ResultCode CMenuDialog::Load()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    m_pSliderObject =
        engine != nullptr ? engine->CreateObject(MENU_QUAD_FORMAT, MENU_QUAD_RENDER_FLAGS) : nullptr;
    if (m_pSliderObject == nullptr || !MakeQuadSubsets(m_pSliderObject, 1))
        return RESULT_FAIL;
    // The half sizes are written into the vertices here, so they must be set before Load; a later
    // change moves the layout but not this quad.
    const float sw = m_fSliderHalfWidth, sh = m_fSliderHalfHeight;
    // Left and right alternate, first at -sh and then at sh, which is the corner order a strip
    // needs to cover the quad.
    const float corners[4][4] = {{-sw, -sh, 0, 0}, {sw, -sh, 1, 0}, {-sw, sh, 0, 1}, {sw, sh, 1, 1}};
    for (uint32_t c = 0; c < 4; ++c)
        m_pSliderObject->SetVertex(c, corners[c][0], corners[c][1], 0.0f, 0xFFFFFFFF, corners[c][2],
                                   corners[c][3], 0.0f, 0.0f, 0.0f, 0);
    // Closes the lock that MakeQuadSubsets left open.
    m_pSliderObject->Unlock(0);
    CManagedWorld* world = World();
    const uint8_t source = static_cast<uint8_t>(world != nullptr ? world->GetTextureSource() : STORAGE_DISK);
    return AutoLoad3DObjectOneTextureFromParam(source, m_pSliderObject, kTextureFlags, kTextureFormat, 0, 0,
                                               kSection, u"BUTTONS_SLIDER_TEXTURE_FILE_NAME",
                                               u"buttons.slider.png", m_pPrivate->m_pParamPath,
                                               m_pPrivate) < 0
               ? RESULT_FAIL
               : RESULT_OK;
}

ResultCode CMenuDialog::CreateNavButtons(uint32_t quadCount)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr || quadCount == 0)
        return RESULT_FAIL;
    m_pNavObject = engine->CreateObject(MENU_QUAD_FORMAT, MENU_QUAD_RENDER_FLAGS);
    if (m_pNavObject == nullptr || !MakeQuadSubsets(m_pNavObject, quadCount))
        return RESULT_FAIL;
    m_pNavObject->Unlock(0);
    m_pNavContainer = engine->CreateContainer(CONTAINER_ID_MASK, 1);
    if (m_pNavContainer == nullptr)
        return RESULT_FAIL;
    // The extents reach 1.5 times the button's half size: a half of 20 gives 30 to each side.
    const float half = 1.5f * m_fNormalButtonHalf;
    const float extents[4] = {half, half, half, half};
    for (uint32_t i = 0; i < MENU_NAV_BUTTON_COUNT; ++i)
    {
        C3DContainer* button = engine->CreateContainerObject(static_cast<uint32_t>(kNavCodes[i]), 0);
        if (button == nullptr)
            return RESULT_FAIL;
        m_aNavButtons[i].m_pContainer = button;
        SetNavButtonLook(kNavCodes[i], button);
        // m_fX, m_fY and m_fZ lie in a row, so the address of the first serves as a three-float
        // position. Keep them adjacent and in this order.
        button->SetPosition(&m_aNavButtons[i].m_fX);
        button->SetExtents(extents);
        m_pNavContainer->AddChild(button, 1);
    }
    // The buttons start hidden; ShowNavButtons then turns on the ones a page needs.
    HideNavButtons();
    return RESULT_OK;
}

// Every pointer is nulled once its object is given back, so a second call finds nothing to
// release. Without an engine the objects and containers are only forgotten.
ResultCode CMenuDialog::Release()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    for (CNinePatch** frame : {&m_pFrameButtons, &m_pFrameItems})
    {
        if (*frame != nullptr)
            (*frame)->ReleaseBuffers();
        delete *frame;
        *frame = nullptr;
    }
    if (engine != nullptr)
    {
        for (C3DObject** object : {&m_pNavObject, &m_pSliderObject})
            if (*object != nullptr)
                engine->ReleaseObject(*object);
        if (m_pItemContainer != nullptr)
            engine->ReleaseContainer(m_pItemContainer);
        if (m_pNavContainer != nullptr)
            engine->ReleaseContainer(m_pNavContainer);
    }
    m_pNavObject = m_pSliderObject = nullptr;
    m_pItemContainer = m_pNavContainer = nullptr;
    // The entry label hangs in the item container's tree, so it must not outlive it here. Null
    // makes ShowEntry and EditText return early.
    m_pEntryText = nullptr;
    for (MenuNavButton& button : m_aNavButtons)
        button.m_pContainer = nullptr;
    std::free(m_pItemTexts);
    m_pItemTexts = nullptr;
    return RESULT_OK;
}

void CMenuDialog::Update()
{
    // An action lasts until the next Update or SetPage, so it has to be read before then.
    m_nAction = MENU_ACTION_NONE;
    if (m_pItemContainer != nullptr)
        m_pItemContainer->Update();
}

void CMenuDialog::Render()
{
    if (m_pItemContainer != nullptr)
        m_pItemContainer->Draw(nullptr);
}

void CMenuDialog::HideNavButtons()
{
    if (m_pNavContainer != nullptr)
        m_pNavContainer->SetVisible(0);
}

C3DContainer* CMenuDialog::NavButton(DialogCode code) const
{
    for (uint32_t i = 0; i < MENU_NAV_BUTTON_COUNT; ++i)
        if (kNavCodes[i] == code)
            return m_aNavButtons[i].m_pContainer;
    return nullptr;
}

// This only turns buttons on. A caller that wants an exact set has to call HideNavButtons first,
// or buttons shown earlier stay visible.
void CMenuDialog::ShowNavButtons(bool previous, bool next, bool close, bool closeAfter)
{
    const auto show = [this](DialogCode code)
    {
        if (C3DContainer* button = NavButton(code))
            button->SetVisible(1);
    };
    if (previous)
        show(DIALOG_CODE_PREVIOUS);
    if (next)
        show(DIALOG_CODE_NEXT_EX);
    // Close alone shows DIALOG_CODE_CLOSE_EX; next with close shows DIALOG_CODE_NEXT_EX and
    // DIALOG_CODE_CLOSE. One close button at most is turned on per call.
    if (close || closeAfter)
        show(next || closeAfter ? DIALOG_CODE_CLOSE : DIALOG_CODE_CLOSE_EX);
}

void CMenuDialog::UpdateNavButtons()
{
    if (m_pNavContainer != nullptr)
        m_pNavContainer->Update();
}

void CMenuDialog::RenderNavButtons()
{
    if (m_pNavContainer != nullptr)
        m_pNavContainer->Draw(nullptr);
}

DialogCode CMenuDialog::NavButtonAt(float x, float y) const
{
    const float point[3] = {x, y, 0.0f};
    // The index is tested before it is decremented, so the unsigned counter runs 4, 3, 2, 1, 0 and
    // stops without wrapping.
    for (uint32_t i = MENU_NAV_BUTTON_COUNT; i-- > 0;)
    {
        C3DContainer* button = m_aNavButtons[i].m_pContainer;
        if (button != nullptr && button->IsVisible() && button->HitTest(point))
            return kNavCodes[i];
    }
    return DIALOG_CODE_NONE;
}

DialogCode CMenuDialog::GetDialogCode()
{
    // Keys come before the mouse, and Backspace before the other keys, so one frame with several
    // inputs gives a single answer.
    const CWorldPrivate* p = m_pPrivate;
    if (p->m_abKeyPressed[kKeyBackspace])
        return DIALOG_CODE_PREVIOUS;
    if (p->m_abKeyPressed[kKeySpace] || p->m_abKeyPressed[kKeyReturn] || p->m_abKeyPressed[kKeyNext])
        return DIALOG_CODE_NEXT_EX;
    if (p->m_abMouseReleased[0])
    {
        const DialogCode pressed = NavButtonAt(p->m_fPressX, p->m_fPressY);
        // Dragging off a button before letting go cancels the click. The test against 0 counts on
        // DIALOG_CODE_NONE being 0; otherwise two misses would match each other.
        if (pressed != 0 && pressed == NavButtonAt(p->m_fMouseX, p->m_fMouseY))
            return pressed;
    }
    return DIALOG_CODE_HANDLED;
}

void CMenuDialog::PlayClickSound()
{
    CManagedWorld* world = World();
    CSoundsManager* sounds = world != nullptr ? world->m_pSoundsManager : nullptr;
    if (GetSoundEngine(m_pPrivate) == nullptr || m_nClickSound == MENU_NO_SOUND || sounds == nullptr ||
        sounds->m_fVolume == 0.0f)
        return;
    if (CSoundBuffer* sound = sounds->GetSound(m_nClickSound))
        sound->Play();
}

void CMenuDialog::LoadClickSound()
{
    CManagedWorld* world = World();
    CSoundsManager* sounds = world != nullptr ? world->m_pSoundsManager : nullptr;
    if (GetSoundEngine(m_pPrivate) == nullptr || m_nClickSound == MENU_NO_SOUND || sounds == nullptr)
        return;
    // Forgetting the number after a failed load makes later PlayClickSound calls return at once.
    if (Failed(sounds->AddSound(m_nClickSound, false)))
        m_nClickSound = MENU_NO_SOUND;
}

ResultCode CMenuDialog::LoadFromRaw(CStream* stream)
{
    // The stream holds a 4-byte float followed by a 2-byte number, in that order. Both go into
    // locals first, so a short read leaves the members as they were.
    float border = 0.0f;
    uint16_t sound = 0;
    if (stream == nullptr || !stream->Read(&border, sizeof border, 1) ||
        !stream->Read(&sound, sizeof sound, 1))
        return RESULT_FAIL;
    m_fBorderSize = border;
    m_nClickSound = sound;
    return RESULT_OK;
}

float CMenuDialog::GetScale()
{
    return m_fBorderSize;
}

uint16_t CMenuDialog::GetItemWidth(const MenuItem*)
{
    // Signed arithmetic lets a border wider than the screen end at 0; cast directly, -10 would
    // become 65526. A width of 1024 with a border of 100 gives 924.
    const int32_t width = static_cast<int32_t>(m_pPrivate->m_nVirtualWidth) - m_nTextBorder;
    return static_cast<uint16_t>(width > 0 ? width : 0);
}

uint16_t CMenuDialog::GetItemLines(const MenuItem*)
{
    // SetPage multiplies this by the text height to get a caption's least height, so an override
    // can reserve more lines.
    return 1;
}

void CMenuDialog::SetDrawTextCallback(C3DContainerTextCallback callback)
{
    // SetPage hands the callback to each label as it creates it, so set it before the page is laid
    // out; existing labels are not touched.
    m_pfnDrawText = callback;
}
