/*
 * Checks the menu's drawing arguments and passes them to the world's main font.
 */
#include "game/menus/menu_text_draw.h"

#include "core/managed_world.h"
#include "present/zelph_font.h"

ResultCode MenuDrawText(const float* position, uint32_t color, const float* scale, uint32_t textFlags,
                        const WCHAR* text, void* context)
{
    // The context must have been stored as a CWorld pointer, hence the two casts; a null one stays
    // null and fails below.
    CManagedWorld* world = static_cast<CManagedWorld*>(static_cast<CWorld*>(context));
    if (world == nullptr || world->m_pFont == nullptr || text == nullptr || position == nullptr ||
        scale == nullptr)
        return RESULT_FAIL;
    const C3DVector3 point{position[0], position[1], position[2]};
    C3DVector3 end{};
    // Only the low 16 bits of textFlags reach the font.
    return world->m_pFont->DrawText(&end, text, &point, static_cast<uint16_t>(textFlags), color, scale[0],
                                    scale[1], nullptr, nullptr, 0);
}
