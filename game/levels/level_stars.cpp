// The level's bonus stars: placed at random in the scene, faded in one at a time, clicked for a hint
// or extra time.
#include "game/levels/level.h"

#include "core/platform_tables.h"
#include "core/random.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/widgets/stars.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "present/part_fade.h"

#include <cmath>

namespace
{
// Draws of a star position before a too close one is taken anyway.
constexpr uint32_t kMaxPlacementDraws = 1000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMarkerBlue = 0xFF0000FFu;
constexpr uint32_t kMarkerFlagCleared = 0x800;
constexpr uint32_t kMarkerFlagSet = 0x4000;
constexpr float kTwoPi = 6.28318530718f;

// A full three-dimensional distance: PlaceStars measures the gap between two stars with it,
// ClickStar the gap between a star and the click.
float Distance(const float* a, const float* b)
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Clamps before the cast, because converting a float outside 0 to 255 to uint8_t is undefined. The
// cast truncates: 0.5 gives 127.5 and so 127.
uint8_t AlphaByte(float alpha)
{
    const float scaled = alpha * 255.0f;
    return scaled <= 0.0f ? 0 : scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}
} // namespace

// Builds the allowed rectangle in scene units, then draws random positions inside it until each
// star is far enough from those placed before it. The vector must already have its size, since
// only existing entries are filled in.
void CLevel::PlaceStars()
{
    const CStars* stars = Stars();
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr || m_aLevelStars.empty())
        return;
    // The half width keeps a star's sides inside the background; the half diagonal sets the
    // spacing. Without a star widget both are 0, so the whole background is allowed and the first
    // draw of each star stands.
    const float r = stars != nullptr ? stars->m_fHalfWidth : 0.0f;
    const float halfDiagonal = stars != nullptr ? stars->m_fHalfDiagonal : 0.0f;
    float left = r;
    float right = data->m_fBackgroundTextureWidth - r;
    float top = r;
    float bottom = data->m_fBackgroundTextureHeight - r;

    // A ratio of 0 means the level has none of its own, and the game data's value applies.
    float ratio = GetMaxZoomRatio();
    if (ratio == 0.0f)
        ratio = data->m_fMaxZoomRatio;
    CHiddenObjectsWorld* world = World();
    // The reference sizes divide below, so both must be above 0.
    if (world != nullptr && (IsZoomLocked() != 0 || ratio == 1.0f) && m_fRefWidth > 0.0f &&
        m_fRefHeight > 0.0f)
    {
        // The whole scene is visible: only the playfield beside the menu bar and above the band.
        const float width = m_pPrivate->m_nVirtualWidth;
        const float height = m_pPrivate->m_nVirtualHeight;
        const float band = IsToolbarHidden() ? 0.0f : world->ToolbarHeight();
        const float bar = IsMenuBarHidden() ? 0.0f : world->MenuBarWidth();
        float sx = (width - bar) / m_fRefWidth;
        float sy = (height - band) / m_fRefHeight;
        // Scales the pair so that the larger becomes 1 and the smaller keeps its proportion: 0.6
        // and 0.8 become 0.75 and 1. Equal values both become 1, so nothing is trimmed.
        if (sx != 1.0f && sy != 1.0f)
        {
            if (sx == sy)
                sx = sy = 1.0f;
            else if (sx < sy)
            {
                sx /= sy;
                sy = 1.0f;
            }
            else
            {
                sy /= sx;
                sx = 1.0f;
            }
        }
        const float fit = world->GetFitScale(m_fRefWidth, m_fRefHeight, IsToolbarHidden() ? 1 : 0,
                                             IsMenuBarHidden() ? 1 : 0);
        // The trim is computed in virtual screen units and divided by the fit scale to reach scene
        // units. With sx 0.75, a width of 1000 and a fit of 2, dx is 0.25 * 1000 / 2 = 125, taken
        // from the left and from the right. A fit of 0 leaves the rectangle as it is.
        if (fit != 0.0f)
        {
            const float dx = (1.0f - sx) * width / fit;
            const float dy = (1.0f - sy) * height / fit;
            left += dx;
            right -= dx;
            top += dy;
            bottom -= dy;
        }
    }

    for (size_t i = 0; i < m_aLevelStars.size(); ++i)
    {
        CLevelStar& star = m_aLevelStars[i];
        // When every draw is too close, the last one stays in the star, so a crowded scene still
        // ends the loop.
        for (uint32_t draw = 0; draw < kMaxPlacementDraws; ++draw)
        {
            star.m_vPosition[0] = RandomFraction() * (right - left) + left;
            star.m_vPosition[1] = RandomFraction() * (bottom - top) + top;
            star.m_vPosition[2] = 0.0f;
            float nearest = INFINITY;
            // Only stars with a lower index have a new position yet. The first star compares with
            // none, keeps INFINITY and is accepted at once.
            for (size_t j = 0; j < i; ++j)
                nearest = std::fmin(nearest, Distance(star.m_vPosition, m_aLevelStars[j].m_vPosition));
            // Two half diagonals keep two stars apart at any rotation: with a half diagonal of 8,
            // a distance of 16 is accepted and 15 is drawn again.
            if (!(nearest < 2.0f * halfDiagonal))
                break;
        }
        // Bits outside the named ones are kept; an earlier find or a running fade is forgotten.
        star.m_nFlags =
            (star.m_nFlags | PART_ACTIVE | PART_SHOWN) & ~(PART_FOUND | PART_FADING_IN | PART_FADING_OUT);
        star.m_fAlpha = 0.0f;
    }
}

// Makes a random star the current one and starts its fade-in. ClickStar calls it in timed play and
// ShowHint when hints run low; UpdateStar then advances the fade.
void CLevel::PickNextStar()
{
    const uint32_t count = static_cast<uint32_t>(m_aLevelStars.size());
    if (count == 0)
        return;
    uint32_t next = m_nCurrentStar;
    // The high half of the 64-bit product maps a 32-bit number to 0 .. count-1: 0x80000000 with 5
    // stars gives 2. Drawing again avoids the same star twice in a row, and the count test keeps a
    // level with a single star from looping forever.
    do
        next = static_cast<uint32_t>((static_cast<uint64_t>(Random(m_pPrivate)) * count) >> 32);
    while (next == m_nCurrentStar && count > 1);
    m_nCurrentStar = static_cast<uint16_t>(next);
    CLevelStar& star = m_aLevelStars[next];
    // Clearing PART_FOUND lets a star that was clicked earlier be clicked again.
    star.m_nFlags =
        (star.m_nFlags | PART_ACTIVE | PART_FADING_IN) & ~(PART_SHOWN | PART_FOUND | PART_FADING_OUT);
    star.m_fAlpha = 0.0f;
    // Maps the 32-bit range to one full turn, so 0x40000000 gives a quarter turn.
    m_fStarAngle = static_cast<float>(static_cast<double>(Random(m_pPrivate)) * kTwoPi / 4294967296.0);
}

// Steps every star and not just the current one, so a clicked star finishes its fade after
// PickNextStar has moved on. The timer factor scales both speeds. The result is false on every
// path.
bool CLevel::UpdateStar()
{
    const HiddenObjectsGameData* data = GameData();
    if (AreStarsDisabled() || m_nCurrentStar == LEVEL_NO_STAR || data == nullptr)
        return false;
    const float factor = static_cast<float>(m_pPrivate->m_dTimerFactor);
    for (CLevelStar& star : m_aLevelStars)
    {
        StepPartFade(&star.m_nFlags, &star.m_fAlpha, factor * data->m_fObjectsFadeOutSpeed,
                     factor * data->m_fStarsFadeInSpeed);
    }
    return false;
}

// Elements 12 to 14 of the camera matrix are its translation. With a translation of -100, a zoom
// of 2 and a star at 300, the result is 500. Drawing and ClickStar share this, so the click is
// tested where the star is drawn.
void CLevel::StarScreenPosition(const CLevelStar& star, float* out) const
{
    const HiddenObjectsGameData* data = GameData();
    const CHiddenObjectsWorld* world = World();
    const float zoom = world != nullptr ? world->m_fZoom : 1.0f;
    for (int i = 0; i < 3; ++i)
        out[i] = (data != nullptr ? data->m_mCamera[12 + i] : 0.0f) + zoom * star.m_vPosition[i];
}

void CLevel::RenderStar()
{
    CStars* stars = Stars();
    const HiddenObjectsGameData* data = GameData();
    // The index test also covers LEVEL_NO_STAR and an empty list.
    if (AreStarsDisabled() || m_nCurrentStar >= m_aLevelStars.size() || stars == nullptr ||
        stars->m_pStar == nullptr || data == nullptr)
        return;
    const CLevelStar& star = m_aLevelStars[m_nCurrentStar];
    uint32_t colour = kWhite;
    // During a fade the alpha goes into the top byte of the colour: 0.5 gives 0x7FFFFFFF. A star
    // that is neither fading nor shown is not drawn.
    if (IsPartFading(star.m_nFlags, star.m_fAlpha))
        colour = (kWhite & 0x00FFFFFFu) | static_cast<uint32_t>(AlphaByte(star.m_fAlpha)) << 24;
    else if ((star.m_nFlags & PART_SHOWN) == 0)
        return;
    float position[3];
    // The position already includes the camera's translation and zoom.
    StarScreenPosition(star, position);
    C3DObject* object = stars->m_pStar;
    object->SetMatrix(data->m_mCamera);
    object->RotateZ(m_fStarAngle);
    object->SetPosition(position);
    object->SetColor(colour);
    object->Draw();
}

// Draws the current star as an unrotated, opaque blue marker until it is found, whatever its fade
// has reached.
void CLevel::RenderStarMarker()
{
    CStars* stars = Stars();
    if (m_nCurrentStar >= m_aLevelStars.size() || stars == nullptr || stars->m_pStar == nullptr)
        return;
    const CLevelStar& star = m_aLevelStars[m_nCurrentStar];
    if ((star.m_nFlags & PART_FOUND) != 0)
        return;
    float position[3];
    StarScreenPosition(star, position);
    C3DObject* object = stars->m_pStar;
    // The star object is shared with RenderStar and DrawStarIcon, so its flags are saved here and
    // put back after the draw.
    const uint32_t flags = object->m_nRenderFlags;
    object->m_nRenderFlags = (flags & ~kMarkerFlagCleared) | kMarkerFlagSet;
    object->LoadIdentity();
    object->SetPosition(position);
    object->SetColor(kMarkerBlue);
    object->Draw();
    object->m_nRenderFlags = flags;
}

// RESULT_FAIL means the click did not take a star. A hit marks the star found, plays the sound and
// gives the reward.
ResultCode CLevel::ClickStar(float x, float y)
{
    if (AreStarsDisabled() || m_nCurrentStar >= m_aLevelStars.size())
        return RESULT_FAIL;
    CLevelStar& star = m_aLevelStars[m_nCurrentStar];
    CStars* stars = Stars();
    // PART_FOUND is set by the first hit, so a star still fading out cannot be rewarded twice.
    if ((star.m_nFlags & PART_ACTIVE) == 0 || (star.m_nFlags & PART_FOUND) != 0)
        return RESULT_FAIL;
    float position[3];
    StarScreenPosition(star, position);
    const float click[3] = {x, y, 0.0f};
    // The hit area is a circle of half the diagonal; without a star widget the radius is 0 and
    // only an exact hit counts.
    const float radius = stars != nullptr ? stars->m_fHalfDiagonal : 0.0f;
    if (Distance(position, click) > radius)
        return RESULT_FAIL;
    star.m_nFlags = (star.m_nFlags | PART_FADING_OUT | PART_FOUND) & ~PART_FADING_IN;
    // The fade-out starts from full alpha, even when the star was clicked halfway through its
    // fade-in.
    star.m_fAlpha = 1.0f;
    if (stars != nullptr)
        stars->PlayStarSound();
    // Timed play turns the star into seconds and brings the next one at once. Otherwise the star
    // is worth one hint, and no new star is picked here.
    if (!IsTimerDisabled() && PlayMode() == PLAY_MODE_TIMED)
    {
        AddTimerSeconds(GameData() != nullptr ? GameData()->m_nSecondsPerStar : 0);
        PickNextStar();
    }
    else if (CHint* hint = Hint())
        hint->AddHints(1);
    return RESULT_OK;
}

// Brings a star when the player is short of hints; a missing hint widget counts as short. With a
// minimum of 2, counts up to 2 bring a star and 3 does not. While the timer runs in timed play,
// ClickStar keeps the stars coming instead.
void CLevel::ShowHint()
{
    const CHint* hint = Hint();
    const bool fewHints = hint == nullptr || hint->m_nCount <= hint->m_nMinStarCount;
    if ((IsTimerDisabled() || PlayMode() == PLAY_MODE_NORMAL) && fewHints && !AreStarsDisabled())
        PickNextStar();
}

void CLevel::DrawStarIcon(float y)
{
    CStars* stars = Stars();
    if (stars == nullptr || stars->m_pStar == nullptr)
        return;
    const CHiddenObjectsWorld* world = World();
    const PlatformRow* row = world != nullptr ? world->GetPlatformRow() : nullptr;
    // Without a world or a platform row the larger scale applies.
    const float scale = row != nullptr && row->m_nType == PLATFORM_TYPE_EMBEDDED ? 1.33f : 3.0f;
    const float position[3] = {m_pPrivate->m_nVirtualWidth / 2.0f, y, 0.0f};
    C3DObject* object = stars->m_pStar;
    // Clears the rotation that RenderStar may have left on the shared object.
    object->LoadIdentity();
    object->SetPosition(position);
    object->Scale(scale);
    object->SetColor(kWhite);
    object->Draw();
}
