#pragma once
// A scripted change to the scene elements carried by the construction records: a list of entries
// (8, 16 or 32 bits wide) and what the kind does to each one. The record of an action is its u8 entry
// count and the entries; no kind is stored, the owner's reader knows which kind comes where.
#include "core/result.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHiddenObjectsWorld;
class CStream;
struct CWorldPrivate;

// The kinds by number, as the readers of the records name them.
enum SceneActionKind : uint32_t
{
    SCENE_ACTION_ACTIVATE = 1,
    SCENE_ACTION_DEACTIVATE = 2,
    SCENE_ACTION_HIDE = 3,
    SCENE_ACTION_SHOW = 4,
    SCENE_ACTION_SET_PARAM = 5,
    SCENE_ACTION_TOGGLE_PART = 6,
    SCENE_ACTION_ENABLE_TOOLTIP = 7,
    SCENE_ACTION_DISABLE_TOOLTIP = 8,
    SCENE_ACTION_PIN_TO_SCREEN = 9,
    SCENE_ACTION_UNLIST = 10
};

// The argument that asks an action to change nothing of a level's own (the tooltips run theirs with it).
constexpr uint32_t SCENE_ACTION_NO_ARGUMENT = 0xFFFFFFFFu;

class CSceneAction
{
public:
    // width: bytes of one entry (1, 2 or 4).
    CSceneAction(CWorldPrivate* world, uint8_t width);
    virtual ~CSceneAction() = default;

    CSceneAction(const CSceneAction&) = delete;
    CSceneAction& operator=(const CSceneAction&) = delete;

    // Applies the action to every entry in order.
    virtual ResultCode Execute(uint32_t argument) = 0;
    // Frees the entries.
    virtual void Clear();
    // u8 count, then the entries; RESULT_FAIL on a short read (the action then holds no entries).
    virtual ResultCode Read(CStream* stream);
    virtual ResultCode Write(CStream* stream) const;

    uint8_t Count() const { return static_cast<uint8_t>(m_aEntries.size()); }
    uint32_t Entry(uint32_t index) const { return m_aEntries[index]; }
    uint8_t EntryWidth() const { return m_nWidth; }
    // Replaces the entries (at most 255 are kept).
    void SetEntries(const std::vector<uint32_t>& entries);

protected:
    // The world object of the private block, or null.
    CHiddenObjectsWorld* World() const;

    CWorldPrivate* m_pWorld;
    std::vector<uint32_t> m_aEntries;
    uint8_t m_nWidth;
};

// A new action of that kind (null for an unknown kind or when memory runs out).
std::unique_ptr<CSceneAction> CreateSceneAction(SceneActionKind kind, CWorldPrivate* world);
// Creates an action of that kind and reads its record into it; RESULT_FAIL leaves *action empty.
ResultCode ReadSceneAction(CStream* stream, SceneActionKind kind, CWorldPrivate* world,
                           std::unique_ptr<CSceneAction>* action);
// Runs a held action; a missing one does nothing and answers 0.
ResultCode RunSceneAction(const std::unique_ptr<CSceneAction>& action, uint32_t argument);
