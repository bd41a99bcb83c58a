/*
 * Finds the child container that lies under both the press point and the current pointer. The two
 * public functions differ only in the mouse state they require first, held or released.
 */
#include "game/menus/click_target.h"

#include "core/world_private.h"
#include "engine3d/container.h"

namespace
{
C3DContainer* UnderBoth(C3DContainer* root, const CWorldPrivate* p)
{
    if (root == nullptr)
        return nullptr;
    const float press[3] = {p->m_fPressX, p->m_fPressY, 0.0f};
    const float now[3] = {p->m_fMouseX, p->m_fMouseY, 0.0f};
    C3DContainer* pressed = root->FindAt(press);
    // A hit on the root itself counts as none.
    return pressed != nullptr && pressed != root && pressed == root->FindAt(now) ? pressed : nullptr;
}
} // namespace

C3DContainer* ContainerUnderDrag(C3DContainer* root, const CWorldPrivate* p)
{
    return p->m_abMouseDown[0] ? UnderBoth(root, p) : nullptr;
}

C3DContainer* ContainerUnderClick(C3DContainer* root, const CWorldPrivate* p)
{
    return p->m_abMouseReleased[0] ? UnderBoth(root, p) : nullptr;
}
