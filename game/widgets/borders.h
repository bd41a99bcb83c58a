#pragma once
// A frame of plain colour around the scene picture, hiding what lies outside the background when the
// view shows more than the picture. It follows the scene's zoom and scroll.
#include "present/world_component.h"

#include <cstdint>

class C3DObject;

class CBorders : public CWorldComponent
{
public:
    explicit CBorders(CWorldPrivate* privateBlock);
    ~CBorders() override = default;

    // The frame from the picture's edges to 1.5 times its half size outward, in the [BORDER] colour; 0,
    // or RESULT_FAIL when the object cannot be made.
    ResultCode Load() override;
    ResultCode Release() override;
    // The frame takes the scene's camera matrix, moved to the picture's centre.
    void Update() override;
    void Render() override;

    C3DObject* m_pBorderObject;
};
