// The entries of a scene action and its record.
#include "game/levels/scene_action.h"

#include "core/stream.h"
#include "core/world_private.h"
#include "game/levels/scene_action_kinds.h"
#include "game/saves/profile_io.h"
#include "game/world/hidden_objects_world.h"

#include <new>

namespace
{
// The record stores the number of entries in one byte.
constexpr uint32_t kMaxEntries = 255;

// A narrow entry is read into a variable of its own width and then widened, so the upper bytes of
// the result are 0. Widths other than 1 and 2 read the full 32 bits.
bool ReadEntry(CStream* stream, uint8_t width, uint32_t* entry)
{
    switch (width)
    {
    case 1:
    {
        uint8_t value = 0;
        if (!ReadItem(stream, &value))
            return false;
        *entry = value;
        return true;
    }
    case 2:
    {
        uint16_t value = 0;
        if (!ReadItem(stream, &value))
            return false;
        *entry = value;
        return true;
    }
    default:
        return ReadItem(stream, entry);
    }
}

// The casts keep only the low bits, so an entry must fit the width to come back unchanged: 300 at
// width 1 is written as 44.
bool WriteEntry(CStream* stream, uint8_t width, uint32_t entry)
{
    switch (width)
    {
    case 1:
        return WriteItem(stream, static_cast<uint8_t>(entry));
    case 2:
        return WriteItem(stream, static_cast<uint16_t>(entry));
    default:
        return WriteItem(stream, entry);
    }
}
} // namespace

CSceneAction::CSceneAction(CWorldPrivate* world, uint8_t width) : m_pWorld(world), m_nWidth(width) {}

void CSceneAction::Clear()
{
    // Swapping with an empty vector also releases the memory, which clear() need not do.
    std::vector<uint32_t>().swap(m_aEntries);
}

// The old entries go first and the new ones arrive only when complete, so a failed read leaves the
// action empty. At width 2, three entries take 1 + 6 = 7 bytes.
ResultCode CSceneAction::Read(CStream* stream)
{
    Clear();
    uint8_t count = 0;
    if (!ReadItem(stream, &count))
        return RESULT_FAIL;
    std::vector<uint32_t> entries(count);
    for (uint32_t& entry : entries)
        if (!ReadEntry(stream, m_nWidth, &entry))
            return RESULT_FAIL;
    m_aEntries.swap(entries);
    return RESULT_OK;
}

// Mirrors Read: the count, then each entry at the action's width.
ResultCode CSceneAction::Write(CStream* stream) const
{
    if (!WriteItem(stream, Count()))
        return RESULT_FAIL;
    for (uint32_t entry : m_aEntries)
        if (!WriteEntry(stream, m_nWidth, entry))
            return RESULT_FAIL;
    return RESULT_OK;
}

// Keeps the first 255 entries and silently drops the rest, so the count fits its byte: of 300
// entries, 45 are lost.
void CSceneAction::SetEntries(const std::vector<uint32_t>& entries)
{
    m_aEntries.assign(entries.begin(),
                      entries.size() > kMaxEntries ? entries.begin() + kMaxEntries : entries.end());
}

CHiddenObjectsWorld* CSceneAction::World() const
{
    // The cast is not checked at run time, so actions may be used only in a world that is a
    // CHiddenObjectsWorld.
    return m_pWorld != nullptr ? static_cast<CHiddenObjectsWorld*>(m_pWorld->m_pWorld) : nullptr;
}

// The caller owns the result. It is null for a kind without a case here and when memory runs out,
// since the nothrow form of new returns null instead of throwing.
std::unique_ptr<CSceneAction> CreateSceneAction(SceneActionKind kind, CWorldPrivate* world)
{
    CSceneAction* action = nullptr;
    switch (kind)
    {
    case SCENE_ACTION_ACTIVATE:
        action = new (std::nothrow) CSceneActionActivate(world);
        break;
    case SCENE_ACTION_DEACTIVATE:
        action = new (std::nothrow) CSceneActionDeactivate(world);
        break;
    case SCENE_ACTION_HIDE:
        action = new (std::nothrow) CSceneActionHide(world);
        break;
    case SCENE_ACTION_SHOW:
        action = new (std::nothrow) CSceneActionShow(world);
        break;
    case SCENE_ACTION_SET_PARAM:
        action = new (std::nothrow) CSceneActionSetParam(world);
        break;
    case SCENE_ACTION_TOGGLE_PART:
        action = new (std::nothrow) CSceneActionTogglePart(world);
        break;
    case SCENE_ACTION_ENABLE_TOOLTIP:
        action = new (std::nothrow) CSceneActionEnableTooltip(world);
        break;
    case SCENE_ACTION_DISABLE_TOOLTIP:
        action = new (std::nothrow) CSceneActionDisableTooltip(world);
        break;
    case SCENE_ACTION_PIN_TO_SCREEN:
        action = new (std::nothrow) CSceneActionPinToScreen(world);
        break;
    case SCENE_ACTION_UNLIST:
        action = new (std::nothrow) CSceneActionUnlist(world);
        break;
    }
    return std::unique_ptr<CSceneAction>(action);
}

ResultCode ReadSceneAction(CStream* stream, SceneActionKind kind, CWorldPrivate* world,
                           std::unique_ptr<CSceneAction>* action)
{
    // The old action is dropped before anything is read, and the new one is handed over only after
    // a full read. On failure the caller therefore holds null, never half an action.
    action->reset();
    std::unique_ptr<CSceneAction> read = CreateSceneAction(kind, world);
    if (read == nullptr || Failed(read->Read(stream)))
        return RESULT_FAIL;
    *action = std::move(read);
    return RESULT_OK;
}

// An empty slot counts as success, so callers can run the action slots of an outcome without
// testing each for null.
ResultCode RunSceneAction(const std::unique_ptr<CSceneAction>& action, uint32_t argument)
{
    return action != nullptr ? action->Execute(argument) : RESULT_OK;
}
