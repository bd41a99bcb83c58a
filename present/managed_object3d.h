#pragma once
// The scene element drawn as an object of the 3D engine, with a collision object beside it and one part
// per subset of the scene object: its construction record, its state and snapshot in the profile, and
// the test of a screen point against one part.
#include "present/managed_object.h"
#include "present/managed_part.h"

#include <cstdint>

class CManagedObject3D : public CManagedObject
{
public:
    // Kind 0x8000 and the reference size of the game's block.
    CManagedObject3D(CWorldPrivate* privateBlock, uint16_t id);
    // Frees the arrays; the objects are given back by Release only.
    ~CManagedObject3D() override;

    // Creates the scene and collision objects; a failed collision object keeps the scene object.
    ResultCode Load() override;
    // Gives both objects back and frees the arrays (the part count stays).
    ResultCode Release() override;
    // u32 part count, then per part its flag word and alpha.
    ResultCode SaveState(CStream* stream) override;
    // u32 word count (0 without a snapshot), then the words.
    ResultCode SaveSnapshot(CStream* stream) override;
    // Refuses a record whose part count differs from the element's; nothing changes on a failure.
    ResultCode LoadState(CStream* stream, uint32_t version) override;
    // A count of 0 leaves no snapshot; any other count than the part count is refused.
    ResultCode LoadSnapshot(CStream* stream, uint32_t version) override;
    // Flag byte, reference size, record value, parts and part order; adds the part count to the game's
    // total of parts.
    ResultCode LoadFromRaw(CStream* stream) override;

    virtual void PlaySounds();
    // Enters a state (a level: the object kind searched next).
    virtual ResultCode Activate(uint32_t state);
    virtual void Reset();
    // The part flag words, one per subset of the scene object; answers their number.
    virtual uint32_t TakeSnapshot();
    // Parts that changed since the snapshot finish their fade, and found ones of the kind (or ghosts)
    // come back; true when one was brought back. except: a part to leave alone, or -1.
    virtual bool RestoreSnapshot(uint32_t objectKind, int32_t except);
    virtual bool StartsAtTop();
    virtual bool IsPinnedToMinX();
    virtual bool IsPinnedToMinY();

    // 0 when the screen point, less the part's parallax, lies on the part's triangles of the collision
    // object, with the hit's texture coordinates in u and v when they are given; else RESULT_FAIL.
    ResultCode HitTestPart(uint32_t part, float x, float y, float* u, float* v);

    float m_fRefWidth;
    float m_fRefHeight;
    float m_fFade;
    uint32_t m_nKindValue;
    C3DObject* m_pSceneObject;
    C3DObject* m_pCollisionObject;
    CManagedPart* m_pParts;
    uint16_t* m_pPartOrder;
    uint32_t m_nPartCount;
    uint32_t* m_pSnapshot;
    uint32_t m_nRecordValue;
    // Words held in m_pSnapshot.
    uint32_t m_nSnapshotCount;

protected:
    // Parts that the arrays hold: 0 once they were freed.
    uint32_t PartsHeld() const { return m_pParts != nullptr ? m_nPartCount : 0; }
    uint32_t SceneSubsetCount() const;
    // Words of a snapshot, taken, saved and read back alike: one per part (a profile is read before the
    // scene object's mesh, and so its subsets, is loaded).
    uint32_t SnapshotWords() const { return PartsHeld(); }
    void FreeArrays();
    void FreeSnapshot();
};
