#pragma once
// A drawn mouse pointer: a textured sprite whose top-left corner follows the pointer and, in a window,
// a window-corner sprite in the screen's bottom-right corner. Sizes and pictures come from the game
// settings' [EXTRA_PLATFORM] section.
#include "core/base_object.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

struct CWorldPrivate;
class C3DEngine;
class C3DObject;

// Cursor flags.
constexpr uint32_t CURSOR_POINTER = 0x1;
constexpr uint32_t CURSOR_WINDOW_CORNER = 0x2;

class CMouseCursor : public CBaseObject
{
public:
    explicit CMouseCursor(CWorldPrivate* privateBlock);

    virtual ResultCode Reserved1();
    // Gives the quad back to the engine; 0.
    virtual ResultCode Release();
    virtual void Update();
    // Draws the corner (in a window) and the pointer, as the flags ask; 0.
    virtual ResultCode Render();
    // Builds the two sprites of the flags and loads their textures from the archive: 0, or RESULT_FAIL
    // without a quad or when a texture is missing (the quad is then kept, unlocked, until Release).
    virtual ResultCode Load(uint32_t flags);

    CWorldPrivate* m_pPrivate;
    uint32_t m_nFlags;
    C3DObject* m_pQuad;
    // Where the pointer sprite is drawn; the quad points at it while it draws the pointer.
    float m_mPointer[16];

private:
    C3DEngine* Engine() const;
    // One sprite's four vertices from (x, y) and its subset's texture from the settings key.
    ResultCode BuildSprite(uint32_t subset, float x, float y, float width, float height, const WCHAR* key,
                           const WCHAR* defaultName);
};
