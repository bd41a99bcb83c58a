/*
 * Gives callers working in the plane one placement call.
 */
#include "game/menus/menu_scene.h"

#include "engine3d/container.h"

void PlaceContainer(C3DContainer* container, float x, float y)
{
    const float position[3] = {x, y, 0.0f};
    container->SetPosition(position);
}
