/*
 * Builds the star's textured square and plays its sound. Load reads the width from the settings
 * and derives the half width and the click radius from it, while LoadFromRaw fills the sound index
 * that PlayStarSound uses.
 */
#include "game/widgets/stars.h"

#include "core/param.h"
#include "game/widgets/quad_object.h"
#include "game/widgets/widget_world.h"
#include "present/auto_load.h"

#include <cmath>

namespace
{
constexpr uint32_t kFormat = 0x28010;
constexpr uint32_t kRenderFlags = 0x20C29;
constexpr uint32_t kTextureFlags = 0x1;
constexpr uint32_t kTextureFormat = 0x52;
} // namespace

CStars::CStars(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_pStar(nullptr), m_fHalfWidth(0.0f), m_fHalfDiagonal(0.0f),
      m_nSoundIndex(NO_SOUND_INDEX)
{
}

ResultCode CStars::LoadFromRaw(CStream* stream)
{
    return ReadMenuSoundIndex(stream, &m_nSoundIndex);
}

ResultCode CStars::Load()
{
    const CParam* external = ExternalSettingsOf(m_pPrivate);
    const float width = external != nullptr ? external->GetFloat(u"HINT", u"STARS_WIDTH", 32.0f) : 32.0f;
    m_fHalfWidth = width / 2.0f;
    // Half the square's diagonal, so a circle of this radius reaches the corners: a width of 32
    // gives 16 x 1.414, about 22.6.
    m_fHalfDiagonal = m_fHalfWidth * std::sqrt(2.0f);
    const QuadCorners star = CenteredSquare(width, 0.0f, 0.5f, 0.5f, 1.0f);
    m_pStar = CreateSquareObject(m_pPrivate, kFormat, kRenderFlags, &star, 1);
    if (m_pStar == nullptr)
        return RESULT_FAIL;
    // If the texture fails, m_pStar stays set and Release is what gives the object back.
    const ResultCode loaded = AutoLoad3DObjectTextureFromParam(
        TextureSourceOf(m_pPrivate), m_pStar, kTextureFlags, kTextureFormat, 0, u"STARS",
        u"STARS_TEXTURE_FILE_NAME", u"stars.png", GameSettingsOf(m_pPrivate), m_pPrivate);
    return Failed(loaded) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CStars::Release()
{
    ReleaseQuadObject(m_pPrivate, &m_pStar);
    return RESULT_OK;
}

void CStars::PlayStarSound()
{
    PlayTableSound(m_pPrivate, m_nSoundIndex);
}
