/*
 * Creates the three kinds of container and takes container trees apart again. Each new container
 * joins m_listContainer, while parents hold further pointers to it in their own child lists. A
 * release is recursive: ReleaseContainer empties the container through ReleaseChildren, which
 * detaches each child and passes it back to ReleaseContainer. A release deletes the object only
 * once its count is used up and the lists have let go of it.
 */
#include "engine3d/engine.h"

#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "engine3d/container_text.h"

#include <new>

namespace
{
template <typename Container>
Container* MakeContainer(CWorldPrivate* privateBlock, CList& list, uint32_t flags, uint8_t root)
{
    Container* container = new (std::nothrow) Container(privateBlock, flags, root);
    // A container that cannot be listed is deleted at once, so the caller gets either a listed
    // container or null. Both failures are reported as out of memory.
    if (container != nullptr && Failed(list.AddTail(container)))
    {
        delete container;
        container = nullptr;
    }
    if (container == nullptr)
        privateBlock->m_nLastError = RESULT_OUT_OF_MEMORY;
    return container;
}
} // namespace

C3DContainer* C3DEngine::CreateContainer(uint32_t flags, uint8_t root)
{
    // Bits outside the id mask are dropped, so a caller cannot choose the type through flags.
    return MakeContainer<C3DContainer>(m_pPrivate, m_listContainer, flags & CONTAINER_ID_MASK, root);
}

C3DContainerObject* C3DEngine::CreateContainerObject(uint32_t flags, uint8_t root)
{
    return MakeContainer<C3DContainerObject>(m_pPrivate, m_listContainer,
                                             (flags & CONTAINER_ID_MASK) | CONTAINER_TYPE_OBJECT, root);
}

C3DContainerText* C3DEngine::CreateContainerText(uint32_t flags, uint8_t root)
{
    return MakeContainer<C3DContainerText>(m_pPrivate, m_listContainer,
                                           (flags & CONTAINER_ID_MASK) | CONTAINER_TYPE_TEXT, root);
}

void C3DEngine::ReleaseChildren(C3DContainer* container)
{
    // Asks for the first child again on each turn, because the detach changes the list. The
    // release result is ignored: a child with uses left simply stays in the engine's list.
    while (C3DContainer* child = static_cast<C3DContainer*>(container->GetChildren()->GetFirst()))
    {
        // Unlinked before the release, so that a child still used elsewhere never points at this tree.
        container->DetachChild(child);
        ReleaseContainer(child);
    }
}

ResultCode C3DEngine::ReleaseContainer(C3DContainer* container)
{
    if (container == nullptr)
        return RESULT_FAIL;
    ReleaseChildren(container);
    // The children are already gone here, even when uses remain and the container lives on.
    if (container->GetRefCount() != 0 && container->ReleaseRef() != 0)
        return RESULT_FAIL;
    // A pointer the engine does not list fails here and is not deleted.
    if (Failed(m_listContainer.Remove(container)))
        return RESULT_FAIL;
    const uint32_t type = container->GetType();
    if (type != CONTAINER_TYPE_PLAIN && type != CONTAINER_TYPE_OBJECT && type != CONTAINER_TYPE_TEXT)
        return RESULT_FAIL;
    // A container given back while parents still list it (a caller's release of an attached child) leaves
    // them first, so that no list keeps a pointer to it.
    for (void* item = m_listContainer.GetFirst(); item != nullptr; item = m_listContainer.GetNext())
    {
        CList* children = static_cast<C3DContainer*>(item)->GetChildren();
        // Repeats because a parent may list the same child more than once.
        while (children->Find(container) != nullptr)
            children->Remove(container);
    }
    delete container;
    return RESULT_OK;
}

ResultCode C3DEngine::ReleaseContainerChildren(C3DContainer* container)
{
    if (container == nullptr)
        return RESULT_FAIL;
    container->DetachFromRoot();
    ReleaseChildren(container);
    return RESULT_OK;
}
