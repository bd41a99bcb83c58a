// The step's list of objects to find: the toolbar's entries, or the scene's own record of them when the
// world has no toolbar.
#include "game/levels/hidden_objects_scene.h"

#include "game/widgets/toolbar.h"

#include <algorithm>

// Empties the scene's own record even when a toolbar exists, so no ids from an earlier list
// remain.
void CHiddenObjectsScene::ClearEntries()
{
    m_aEntryIds.clear();
    if (CToolbar* toolbar = Toolbar())
        toolbar->ClearItems();
}

// An entry goes to one store only. The scene's own record keeps just the id, so parts that share
// an id cannot be told apart there.
void CHiddenObjectsScene::AddEntry(uint32_t id, uint32_t part, float width, float height, bool fadeIn)
{
    if (CToolbar* toolbar = Toolbar())
        toolbar->AddItem(id, m_nId, static_cast<uint16_t>(part), width, height, fadeIn);
    else
        m_aEntryIds.push_back(id);
}

// Without a toolbar, one matching id is erased and true means that this emptied the list. An id
// that is not listed gives false even if the list is already empty, so the list's end is not
// reported twice.
bool CHiddenObjectsScene::RemoveEntry(uint32_t part)
{
    const uint32_t id = m_pParts[part].m_nObjectId;
    if (CToolbar* toolbar = Toolbar())
        return toolbar->RemoveItem(id, m_nId, static_cast<uint16_t>(part), !IsToolbarHidden());
    auto found = std::find(m_aEntryIds.begin(), m_aEntryIds.end(), id);
    if (found == m_aEntryIds.end())
        return false;
    m_aEntryIds.erase(found);
    return m_aEntryIds.empty();
}

bool CHiddenObjectsScene::IsEntryShown(uint32_t part)
{
    const uint32_t id = m_pParts[part].m_nObjectId;
    if (const CToolbar* toolbar = Toolbar())
        return toolbar->GetItemVisible(id, m_nId, static_cast<uint16_t>(part));
    return std::find(m_aEntryIds.begin(), m_aEntryIds.end(), id) != m_aEntryIds.end();
}

uint32_t CHiddenObjectsScene::EntryCount()
{
    if (const CToolbar* toolbar = Toolbar())
        return toolbar->GetTotalCount();
    return static_cast<uint32_t>(m_aEntryIds.size());
}

// Looks at the toolbar's items directly, where EntryCount asks for its total.
bool CHiddenObjectsScene::EntriesEmpty()
{
    if (const CToolbar* toolbar = Toolbar())
        return toolbar->m_aItems.empty();
    return m_aEntryIds.empty();
}
