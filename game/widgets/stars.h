#pragma once
// The bonus star of the levels: its picture, the radius its clicks are tested against, and its sound.
#include "present/world_component.h"

#include <cstdint>

class C3DObject;
class CStream;

class CStars : public CWorldComponent
{
public:
    explicit CStars(CWorldPrivate* privateBlock);
    ~CStars() override = default;

    // One square of STARS_WIDTH showing the lower-left cell of the star texture; RESULT_FAIL when the
    // object cannot be made or the texture does not load.
    ResultCode Load() override;
    // Gives the star object back.
    ResultCode Release() override;
    // "%s_menu_stars.raw": the star sound's index.
    virtual ResultCode LoadFromRaw(CStream* stream);
    void PlayStarSound();

    C3DObject* m_pStar;
    float m_fHalfWidth;
    // The clicks' radius.
    float m_fHalfDiagonal;
    uint16_t m_nSoundIndex;
};
