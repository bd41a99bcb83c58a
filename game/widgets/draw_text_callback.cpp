/*
 * Lets a text container draw through a world's main font: the container's owner sets the world as
 * context, and a draw ends in that font's DrawText unless a needed pointer is null.
 */
#include "game/widgets/draw_text_callback.h"

#include "core/managed_world.h"
#include "engine3d/vector.h"
#include "present/zelph_font.h"

ResultCode DrawTextCallback(const float* position, uint32_t color, const float* scale, uint32_t textFlags,
                            const WCHAR* text, void* context)
{
    CManagedWorld* world = static_cast<CManagedWorld*>(static_cast<CWorld*>(context));
    if (world == nullptr || world->m_pFont == nullptr || text == nullptr || position == nullptr ||
        scale == nullptr)
        return RESULT_FAIL;
    const C3DVector3 at = {position[0], position[1], position[2]};
    C3DVector3 out = {};
    // Only the low 16 bits of the flags reach the font.
    return world->m_pFont->DrawText(&out, text, &at, static_cast<uint16_t>(textFlags), color, scale[0],
                                    scale[1], nullptr, nullptr, 0);
}
