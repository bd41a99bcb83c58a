/*
 * Runs the hint button and the marker that points out a place in the scene. UpdateCharge fills a
 * charge that picks one of the dial's pictures; OnClick accepts a press on the full dial, takes
 * one hint off the count and empties the charge. ShowHint then starts the marker, which
 * UpdateMarker carries through fading in, shown and fading out until it is off. Load has to run
 * before drawing or LoadState, since it reads the settings and builds the dial, the marker and the
 * count text. Changes to the count end in RefreshCountText, which keeps the drawn number in step.
 */
#include "game/widgets/hint.h"

#include "core/format_string.h"
#include "core/managed_world.h"
#include "core/param.h"
#include "core/stream.h"
#include "engine3d/container_text.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/vector.h"
#include "game/widgets/draw_text_callback.h"
#include "game/widgets/quad_object.h"
#include "game/widgets/widget_world.h"
#include "present/auto_load.h"
#include "present/element_game_data.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const WCHAR* SECTION = u"HINT";
constexpr uint32_t kTimerFormat = 0x8010;
constexpr uint32_t kTimerRenderFlags = 0xC29;
constexpr uint32_t kMarkerFormat = 0x28010;
constexpr uint32_t kMarkerRenderFlags = 0x20C29;
constexpr uint32_t kTextureFlags = 0x1;
constexpr uint32_t kTimerTextureFormat = 0x52;
constexpr uint32_t kMarkerTextureFormat = 0xD2;
constexpr uint32_t kTimerPictures = 16;
// One picture takes a quarter of the texture each way, which gives the 16 pictures in four rows of
// four.
constexpr float kCell = 0.25f;
constexpr uint16_t kCountTextFlags = 0x103;
// Radians per unit of the timer factor; a whole turn takes about 63 units.
constexpr float kTurnSpeed = 0.1f;
constexpr float kTwoPi = 6.28318530718f;
// The setting's int kept in 16 bits.
uint16_t CountSetting(const CParam* settings, const WCHAR* key, int32_t fallback)
{
    const int32_t value = settings != nullptr ? settings->GetInt(SECTION, key, fallback) : fallback;
    return static_cast<uint16_t>(value);
}

float FloatSetting(const CParam* settings, const WCHAR* key, float fallback)
{
    return settings != nullptr ? settings->GetFloat(SECTION, key, fallback) : fallback;
}

} // namespace

// The count starts as unset, which is not the same as 0: LoadState replaces it by the start count,
// AddHints counts it as none, and OnClick does not lower it.
CHint::CHint(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_bEnabled(1), m_nTimerFrame(0), m_fFullCharge(0.0f), m_fCharge(0.0f),
      m_fTimerHalfWidth(0.0f), m_vTimerPosition{}, m_pTimer(nullptr), m_pMarker(nullptr),
      m_nMarkerState(HINT_MARKER_OFF), m_fMarkerAngle(0.0f), m_fMarkerProgress(0.0f), m_fFadeInSpeed(0.0f),
      m_fRenderingSpeed(0.0f), m_fFadeOutSpeed(0.0f), m_vMarkerPosition{}, m_afMarkerFactors{},
      m_bMarkerOnTop(0), m_nMaxCount(0), m_nMinStarCount(0), m_nStartCount(0), m_nCount(HINT_COUNT_UNSET),
      m_nSoundIndex(NO_SOUND_INDEX), m_pCountText(nullptr)
{
}

CHint::~CHint() = default;

// The sound index is all that is read here; PrepareSound and ShowHint depend on it.
ResultCode CHint::LoadFromRaw(CStream* stream)
{
    return ReadMenuSoundIndex(stream, &m_nSoundIndex);
}

void CHint::PrepareSound()
{
    PrepareTableSound(m_pPrivate, m_nSoundIndex);
}

// The counts and the charge time come from the external settings, the sizes, places and marker
// speeds from the game's own. The maximum is read first because the star limit's default and its
// upper bound derive from it: a maximum of 9 gives 8 for both.
void CHint::ReadSettings()
{
    const CParam* external = ExternalSettingsOf(m_pPrivate);
    m_nMaxCount = CountSetting(external, u"HINT_MAX_COUNT", 9);
    m_nMinStarCount = CountSetting(external, u"HINT_MIN_STAR", m_nMaxCount - 1);
    // Compared as int: with a maximum of 0 the bound is -1, which the 16 bits keep as 65535.
    if (m_nMinStarCount > m_nMaxCount - 1)
        m_nMinStarCount = static_cast<uint16_t>(m_nMaxCount - 1);
    m_nStartCount = CountSetting(external, u"HINT_START_COUNT", 9);
    // Seconds become units of the timer factor at 30 a second, so 10 seconds make a full charge of
    // 300.
    m_fFullCharge = FloatSetting(external, u"TIMER_CHARGE_SECONDS", 10.0f) * 30.0f;

    const CParam* game = GameSettingsOf(m_pPrivate);
    m_fTimerHalfWidth = FloatSetting(game, u"TIMER_WIDTH", 32.0f) / 2.0f;
    m_vTimerPosition[0] = FloatSetting(game, u"TIMER_POS_X", 0.0f);
    m_vTimerPosition[1] = FloatSetting(game, u"TIMER_POS_Y", 0.0f);
    m_vTimerPosition[2] = 0.0f;
    m_fFadeInSpeed = FloatSetting(game, u"HINT_FADE_IN_SPEED", 0.1f);
    m_fRenderingSpeed = FloatSetting(game, u"HINT_RENDERING_SPEED", 0.01f);
    m_fFadeOutSpeed = FloatSetting(game, u"HINT_FADE_OUT_SPEED", 0.1f);
}

// Builds the dial, the marker and the count text in that order and stops at the first failure.
// What was made until then stays in the members, where Release finds it.
ResultCode CHint::BuildObjects()
{
    QuadCorners cells[kTimerPictures];
    for (uint32_t i = 0; i < kTimerPictures; ++i)
    {
        // Pictures run left to right, then down: number 6 is in column 2 of row 1, so its corner
        // is at u 0.5, v 0.25.
        const float u = static_cast<float>(i % 4) * kCell, v = static_cast<float>(i / 4) * kCell;
        cells[i] = CenteredSquare(m_fTimerHalfWidth * 2.0f, u, v, u + kCell, v + kCell);
    }
    m_pTimer = CreateSquareObject(m_pPrivate, kTimerFormat, kTimerRenderFlags, cells, kTimerPictures);
    const CParam* game = GameSettingsOf(m_pPrivate);
    const uint8_t source = TextureSourceOf(m_pPrivate);
    if (m_pTimer == nullptr || Failed(AutoLoad3DObjectTextureFromParam(
                                   source, m_pTimer, kTextureFlags, kTimerTextureFormat, 0, SECTION,
                                   u"TIMER_TEXTURE_FILE_NAME", u"timer.png", game, m_pPrivate)))
        return RESULT_FAIL;

    const QuadCorners marker = CenteredSquare(FloatSetting(game, u"HINT_WIDTH", 256.0f), 0, 0, 1, 1);
    m_pMarker = CreateSquareObject(m_pPrivate, kMarkerFormat, kMarkerRenderFlags, &marker, 1);
    if (m_pMarker == nullptr || Failed(AutoLoad3DObjectTextureFromParam(
                                    source, m_pMarker, kTextureFlags, kMarkerTextureFormat, 0, SECTION,
                                    u"HINT_TEXTURE_FILE_NAME", u"hint.png", game, m_pPrivate)))
        return RESULT_FAIL;

    CManagedWorld* world = ManagedWorldOf(m_pPrivate);
    C3DEngine* engine = WorldEngine(m_pPrivate);
    m_pCountText = engine->CreateContainerText(0xFFFFFFFF, 1);
    if (m_pCountText == nullptr || world == nullptr)
        return RESULT_FAIL;
    // The container draws through DrawTextCallback, which needs the world as its context to reach
    // the font.
    m_pCountText->SetDrawCallback(DrawTextCallback);
    m_pCountText->SetDrawContext(world);
    m_pCountText->SetScale(world->m_GameTextStyle.m_fWidth, world->m_GameTextStyle.m_fHeight);
    m_pCountText->SetTextFlags(kCountTextFlags);
    m_pCountText->SetColor(world->m_GameTextStyle.m_nColor, 0, 0);
    return RESULT_OK;
}

ResultCode CHint::Load()
{
    ReadSettings();
    if (Failed(BuildObjects()))
        return RESULT_FAIL;
    // The text object exists only after BuildObjects, so the number is set here for the first
    // time.
    RefreshCountText();
    return RESULT_OK;
}

ResultCode CHint::Release()
{
    ReleaseQuadObject(m_pPrivate, &m_pTimer);
    ReleaseQuadObject(m_pPrivate, &m_pMarker);
    // Clearing the pointer keeps a second Release, or a later RefreshCountText, from touching the
    // released container.
    if (m_pCountText != nullptr)
    {
        if (C3DEngine* engine = WorldEngine(m_pPrivate))
            engine->ReleaseContainer(m_pCountText);
        m_pCountText = nullptr;
    }
    return RESULT_OK;
}

// Adds the elapsed time to the charge and picks the dial's picture. While the button is disabled
// or no hint is left, both charge and picture stand still.
void CHint::UpdateCharge(CHintLevel* level)
{
    if (!m_bEnabled || m_nCount == 0)
        return;
    m_fCharge += TimerFactorOf(m_pPrivate);
    // A charge time of 0 or less counts as always full.
    const bool instant = !(m_fFullCharge > 0.0f);
    // The level is told on every update that finds the charge full, not just on the first. The
    // charge is held at its maximum, so it does not grow while it waits.
    if (instant || m_fCharge >= m_fFullCharge)
    {
        m_fCharge = instant ? 0.0f : m_fFullCharge;
        if (level != nullptr)
            level->OnHintCharged();
    }
    // Worked out after the level's call, so a charge changed there already counts. The product is
    // rounded down: 150 of 300 gives half of HINT_TIMER_FULL, and the full picture, which OnClick
    // asks for, needs a full charge.
    m_nTimerFrame = instant
                        ? HINT_TIMER_FULL
                        : static_cast<uint8_t>(std::min(m_fCharge / m_fFullCharge, 1.0f) * HINT_TIMER_FULL);
}

// The progress means something else in each state: it rises from 0 to 1 as brightness while fading
// in, runs from 1 to 0 as remaining time while shown, and falls again as brightness while fading
// out. With the default speeds these take about 10, 100 and 10 units of the timer factor.
void CHint::UpdateMarker()
{
    if (m_nMarkerState == HINT_MARKER_OFF)
        return;
    const float tf = TimerFactorOf(m_pPrivate);
    switch (m_nMarkerState)
    {
    case HINT_MARKER_FADING_IN:
        m_fMarkerProgress += tf * m_fFadeInSpeed;
        if (m_fMarkerProgress > 1.0f)
        {
            m_nMarkerState = HINT_MARKER_SHOWN;
            m_fMarkerProgress = 1.0f;
        }
        break;
    case HINT_MARKER_SHOWN:
        m_fMarkerProgress -= tf * m_fRenderingSpeed;
        if (m_fMarkerProgress < 0.0f)
        {
            m_nMarkerState = HINT_MARKER_FADING_OUT;
            // The progress has run out as a clock and is set back to 1 to serve as the brightness
            // of the fade-out.
            m_fMarkerProgress = 1.0f;
        }
        break;
    default:
        m_fMarkerProgress -= tf * m_fFadeOutSpeed;
        if (m_fMarkerProgress < 0.0f)
        {
            m_nMarkerState = HINT_MARKER_OFF;
            m_fMarkerProgress = 0.0f;
        }
        break;
    }
    if (m_pMarker == nullptr)
        return;
    // The state is read after the switch, so the update that begins the fade-out already writes an
    // alpha of 255.
    if (m_nMarkerState == HINT_MARKER_FADING_IN || m_nMarkerState == HINT_MARKER_FADING_OUT)
        m_pMarker->SetAlpha(static_cast<uint8_t>(std::clamp(m_fMarkerProgress, 0.0f, 1.0f) * 255.0f));
    m_fMarkerAngle -= tf * kTurnSpeed;
    // The remainder of a negative angle is negative or 0, so adding a whole turn makes it positive
    // again: -0.05 becomes about 6.23.
    if (m_fMarkerAngle < 0.0f)
        m_fMarkerAngle = std::fmod(m_fMarkerAngle, kTwoPi) + kTwoPi;

    const ElementGameData* data = GetElementGameData(m_pPrivate);
    if (data == nullptr)
        return;
    // The view direction shifts the marker by its factors, so it can move along with a layer of
    // the scene. A place of 100, a direction of 5 and a factor of 0.5 give 102.5.
    const float at[3] = {m_vMarkerPosition[0] + data->m_vViewDirection[0] * m_afMarkerFactors[0],
                         m_vMarkerPosition[1] + data->m_vViewDirection[1] * m_afMarkerFactors[1], 0.0f};
    // Starting from the camera matrix drops the turn of the last update, which is why the whole
    // angle is applied and not just the step.
    m_pMarker->SetMatrix(data->m_mCamera);
    m_pMarker->Translate(at);
    m_pMarker->RotateZ(m_fMarkerAngle);
}

void CHint::DrawDial(uint32_t picture, float x, float y)
{
    if (m_pTimer == nullptr)
        return;
    const float at[3] = {x, y, 0.0f};
    // The one dial object is drawn at several places, so its matrix is cleared before each.
    m_pTimer->LoadIdentity();
    m_pTimer->SetPosition(at);
    m_pTimer->DrawSubset(picture);
}

void CHint::DrawCount(float x, float y)
{
    if (m_pCountText == nullptr)
        return;
    const float at[3] = {x, y, 0.0f};
    m_pCountText->SetPosition(at);
    m_pCountText->Update();
    m_pCountText->Draw(nullptr);
}

void CHint::RenderButton(float y)
{
    // A y of 0 stands for the place from the settings; another value centres the button across the
    // virtual screen at that height. OnClick tests the place from the settings only.
    const float x = y != 0.0f ? m_pPrivate->m_nVirtualWidth / 2.0f : m_vTimerPosition[0];
    const float at = y != 0.0f ? y : m_vTimerPosition[1];
    DrawDial(m_bEnabled ? m_nTimerFrame : HINT_TIMER_DISABLED, x, at);
    DrawCount(x, at);
}

void CHint::RenderMarker()
{
    if (m_nMarkerState != HINT_MARKER_OFF && m_pMarker != nullptr)
        m_pMarker->Draw();
}

void CHint::RenderChargeSteps(float y)
{
    // Three stages of the dial at a quarter, half and three quarters of the width: 200, 400 and
    // 600 on a screen 800 wide.
    const float width = m_pPrivate->m_nVirtualWidth;
    DrawDial(6, width / 4.0f, y);
    DrawDial(10, width / 2.0f, y);
    DrawDial(HINT_TIMER_FULL, width * 3.0f / 4.0f, y);
}

// RESULT_OK means that a hint was granted; the marker itself is started through ShowHint.
// Developer mode skips the tests for a full dial and a remaining hint, but not the one for the
// place.
ResultCode CHint::OnClick(float x, float y)
{
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    const bool developer = data != nullptr && data->m_bDeveloper != 0;
    if (!developer && (m_nTimerFrame != HINT_TIMER_FULL || m_nCount == 0))
        return RESULT_FAIL;
    const auto inside = [this](float px, float py)
    {
        return m_vTimerPosition[0] - m_fTimerHalfWidth < px && px < m_vTimerPosition[0] + m_fTimerHalfWidth &&
               m_vTimerPosition[1] - m_fTimerHalfWidth < py && py < m_vTimerPosition[1] + m_fTimerHalfWidth;
    };
    // Both the point given and the point where the press began must lie on the dial, so a pointer
    // dragged onto it does not count. The edges themselves are outside.
    if (!inside(x, y) || !inside(m_pPrivate->m_fPressX, m_pPrivate->m_fPressY))
        return RESULT_FAIL;
    // Developer mode can get here with a count of 0, which would wrap to 65535 if lowered.
    if (m_nCount != 0 && m_nCount != HINT_COUNT_UNSET)
    {
        --m_nCount;
        RefreshCountText();
    }
    m_fMarkerProgress = 0.0f;
    m_fCharge = 0.0f;
    m_nTimerFrame = 0;
    return RESULT_OK;
}

void CHint::ShowHint(float x, float y, float z, float factorX, float factorY, uint8_t onTop)
{
    m_vMarkerPosition[0] = x;
    m_vMarkerPosition[1] = y;
    m_vMarkerPosition[2] = z;
    m_afMarkerFactors[0] = factorX;
    m_afMarkerFactors[1] = factorY;
    m_bMarkerOnTop = onTop;
    m_nMarkerState = HINT_MARKER_FADING_IN;
    m_fMarkerProgress = 0.0f;
    m_fCharge = 0.0f;
    PlayTableSound(m_pPrivate, m_nSoundIndex);
    // Places the marker and sets its alpha at once, so a draw before the next regular update does
    // not show it where it was last.
    UpdateMarker();
}

void CHint::FadeOutMarker()
{
    // A marker already fading out is left alone, so repeated calls do not start its fade again.
    if (m_nMarkerState != HINT_MARKER_FADING_IN && m_nMarkerState != HINT_MARKER_SHOWN)
        return;
    m_nMarkerState = HINT_MARKER_FADING_OUT;
    m_fMarkerProgress = 1.0f;
}

void CHint::ResetMarker()
{
    m_nMarkerState = HINT_MARKER_OFF;
    m_fMarkerProgress = 0.0f;
}

void CHint::AddHints(uint16_t count)
{
    // The sum is made in 32 bits so that it cannot wrap before the limit applies: 65000 plus 1000
    // stays 66000, where 16 bits would give 464. With a maximum of 9, adding 3 to 8 gives 9.
    const uint32_t current = m_nCount == HINT_COUNT_UNSET ? 0 : m_nCount;
    m_nCount = static_cast<uint16_t>(std::min<uint32_t>(current + count, m_nMaxCount));
    RefreshCountText();
}

void CHint::FillCharge()
{
    // With no hint left the dial must not look ready.
    if (m_nCount == 0)
        return;
    m_fCharge = m_fFullCharge;
    m_nTimerFrame = HINT_TIMER_FULL;
}

void CHint::ResetCharge()
{
    m_fCharge = 0.0f;
    m_nTimerFrame = 0;
}

void CHint::SetEnabled(bool enabled)
{
    // Charge and picture are kept while disabled, so charging goes on from there afterwards.
    m_bEnabled = enabled ? 1 : 0;
}

void CHint::RefreshCountText()
{
    const CManagedWorld* world = ManagedWorldOf(m_pPrivate);
    if (m_pCountText == nullptr || world == nullptr)
        return;
    // Room enough for the five digits that a 16-bit count can have.
    WCHAR text[16];
    FormatStringN(text, 16, u"%d", static_cast<int>(m_nCount));
    // Decoded before measuring, so that the size belongs to the characters that are drawn.
    if (world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
        world->m_pStringsManager->DecodeSymbols(text);
    if (world->m_pFont != nullptr)
    {
        C3DVector3 size{};
        world->m_pFont->MeasureText(&size, text, world->m_GameTextStyle.m_fWidth,
                                    world->m_GameTextStyle.m_fHeight);
        // Left, top, right and bottom of the centred text about its point.
        const float extents[4] = {size.x / 2.0f, size.y / 2.0f, size.x / 2.0f, size.y / 2.0f};
        m_pCountText->SetExtents(extents);
    }
    m_pCountText->SetText(text);
}

ResultCode CHint::SaveState(CStream* stream)
{
    // LoadState reads these fields in the same order and sizes, so the two must change together.
    // The dial's picture and the marker are not saved; UpdateCharge works the picture out again.
    const bool written = stream->Write(&m_bEnabled, sizeof m_bEnabled, 1) &&
                         stream->Write(&m_fCharge, sizeof m_fCharge, 1) &&
                         stream->Write(&m_nCount, sizeof m_nCount, 1);
    return written ? RESULT_OK : RESULT_FAIL;
}

ResultCode CHint::LoadState(CStream* stream, uint32_t)
{
    if (!stream->Read(&m_bEnabled, sizeof m_bEnabled, 1) || !stream->Read(&m_fCharge, sizeof m_fCharge, 1))
        return RESULT_FAIL;
    // A charge that is negative or no finite number starts over from 0. One above the maximum
    // needs no care here, as UpdateCharge cuts it down.
    if (!std::isfinite(m_fCharge) || m_fCharge < 0.0f)
        m_fCharge = 0.0f;
    // Read into a local first, so a failed read leaves the count as it was; the enabled flag and
    // the charge have been replaced by then.
    uint16_t count = 0;
    if (!stream->Read(&count, sizeof count, 1))
        return RESULT_FAIL;
    // A state saved before any count was set gets the start count, which Load must have read
    // already.
    m_nCount = count == HINT_COUNT_UNSET ? m_nStartCount : count;
    RefreshCountText();
    return RESULT_OK;
}
