#pragma once
// The scene element that the game world drives through a fixed set of virtual operations: visibility, an
// id and a kind, pointer input, state in the profile, the construction record and the queries the world
// asks of its current level. Elements are built empty; Load makes what they need and LoadFromRaw reads
// their construction record.
#include "core/base_object.h"
#include "core/result.h"
#include "core/world_private.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DObject;
class C3DObjectFile;
class CStream;

class CManagedObject : public CBaseObject
{
public:
    CManagedObject(CWorldPrivate* privateBlock, uint16_t id);
    ~CManagedObject() override = default;

    // Called once after construction, before LoadFromRaw.
    virtual ResultCode Load();
    virtual ResultCode Release();
    virtual void Update();
    virtual void Render();
    // Pointer coordinates are virtual screen units; RESULT_FAIL: not taken.
    virtual ResultCode OnPointerDown(float x, float y);
    // movement: x, y, z since the previous pointer position.
    virtual ResultCode OnPointerMove(float x, float y, const float* movement);
    virtual ResultCode OnPointerUp(float x, float y);
    virtual ResultCode OnClick(float x, float y);
    // Overrides load their models first, then call this one.
    virtual ResultCode Show();
    virtual ResultCode Hide();
    // Reads the ".3dx" entry of the main archive into the object, its textures from the archive too.
    virtual ResultCode LoadObjectFromPacker(C3DObject* object, const WCHAR* entryName);
    virtual ResultCode SaveState(CStream* stream);
    virtual ResultCode SaveSnapshot(CStream* stream);
    virtual ResultCode LoadState(CStream* stream, uint32_t version);
    virtual ResultCode LoadSnapshot(CStream* stream, uint32_t version);
    // The record's first byte into m_nRecordFlag.
    virtual ResultCode LoadFromRaw(CStream* stream);
    virtual uint32_t IsZoomLocked();
    virtual bool IsQuizzState();
    // 0 asks for the camera setting.
    virtual float GetMaxZoomRatio();
    virtual float GetParamFloat();
    virtual bool IgnoresClickAbuse();
    // True: pointer down, move and up go to the element and the camera stays pinned.
    virtual bool TakesPointerInput();
    virtual bool IsDragInverted();
    virtual bool IsMenuBarHidden();
    virtual bool IsToolbarHidden();
    virtual bool IsHintPaused();
    virtual bool IsHintDisabled();
    // Replaces each subset's texture name by its variant in the current language when the archive holds
    // it ("box.png" -> "box.fr.png").
    virtual void LocalizeMaterialTextures(C3DObjectFile* file);

    CWorldPrivate* m_pPrivate;
    uint8_t m_bVisible;
    uint8_t m_nRecordFlag;
    uint16_t m_nId;
    uint32_t m_nKind; // ElementKind
    uint8_t m_bSaveState;

protected:
    // The current language's index; 12 (none) without a strings manager.
    uint32_t CurrentLanguage() const;
};
