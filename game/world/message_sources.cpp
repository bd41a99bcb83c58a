/*
 * Picks the element whose queued text is shown next. Nothing is popped here, so a caller that
 * leaves the id queued gets the same source again.
 */
#include "game/world/message_sources.h"

#include "present/managed_object3d.h"

namespace
{
CMessageSource* WithMessage(CManagedObject3D* element)
{
    // A null element casts to null and so counts as having no message.
    auto* source = dynamic_cast<CMessageSource*>(element);
    return source != nullptr && source->PeekMessageId() != -1 ? source : nullptr;
}
} // namespace

CMessageSource* NextMessageSource(CManagedObject3D* level, CManagedObject3D* const* tooltips, uint32_t count)
{
    if (CMessageSource* source = WithMessage(level))
        return source;
    for (uint32_t i = 0; tooltips != nullptr && i < count; ++i)
        if (CMessageSource* source = WithMessage(tooltips[i]))
            return source;
    return nullptr;
}
