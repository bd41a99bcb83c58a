/*
 * Lets a codec record a failure and return it in one statement.
 */
#include "engine3d/image_codec.h"

#include "core/world_private.h"

ResultCode StoreLastError(CWorldPrivate* world, ResultCode code)
{
    if (world != nullptr)
        world->m_nLastError = code;
    return code;
}
