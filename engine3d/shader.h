#pragma once
// Renderer-independent base of the engine shaders: keeps the name; renderers assemble or compile the
// program.
#include "core/base_object.h"
#include "core/packer.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

struct CWorldPrivate;
class C3DTexture;

class C3DShader : public CBaseObject
{
public:
    explicit C3DShader(CWorldPrivate* privateBlock);
    ~C3DShader() override;

    virtual ResultCode Load();
    // Frees the name.
    virtual ResultCode Release();
    virtual void Reserved3();
    virtual void CaptureToTexture(C3DTexture* texture, uint32_t stage);
    virtual ResultCode Begin();
    virtual ResultCode End();
    // Keeps the file-name part of the name.
    virtual ResultCode MakeFromAddress(const void* address, uint32_t size, const WCHAR* name);
    // Keeps the archive entry's name.
    virtual ResultCode LoadFromPacker(PackerRecord* record);
    // Keeps the path relative to the data folder.
    virtual ResultCode LoadFromFile(const WCHAR* path);
    virtual ResultCode Reserved10(uint32_t value);

    const WCHAR* GetName() const { return m_szName; }

    CWorldPrivate* m_pPrivate;
    uint32_t m_nValue1; // free for the renderers
    uint32_t m_nValue2;
    WCHAR* m_szName;
};
