#pragma once
// Renderer-independent base of the engine textures: flags, format, size, depth, a name relative to the
// data folder and the count of object stages showing it. Images are decoded through C3DTextureRaw and
// handed to the renderer's CreateFromPixels.
#include "core/base_object.h"
#include "core/packer.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

struct CWorldPrivate;

enum C3DTextureFlags : uint32_t
{
    TEXTURE_SHARED = 0x1,
    TEXTURE_REPEAT_U = 0x2,
    TEXTURE_REPEAT_V = 0x4,
    TEXTURE_OBJECT = 0x10000000 // asked for by an object's stage; never stored
};

enum C3DTextureFormat : uint32_t
{
    TEXTURE_FORMAT_MIN_NEAREST = 0x1,
    TEXTURE_FORMAT_MIN_LINEAR = 0x2,
    TEXTURE_FORMAT_MIN_MIPMAP = 0x4,
    TEXTURE_FORMAT_MAG_NEAREST = 0x8,
    TEXTURE_FORMAT_MAG_LINEAR = 0x10,
    TEXTURE_FORMAT_ANISOTROPIC = 0x20,
    TEXTURE_FORMAT_ALPHA = 0x40,
    TEXTURE_FORMAT_ADDITIVE = 0x80,
    TEXTURE_FORMAT_REPLACE = 0x100,
    TEXTURE_FORMAT_COMBINE = 0x200,
    TEXTURE_FORMAT_PLAIN = 0x400 // no mipmaps or anisotropy; OpenGL: projected from the first light
};

class C3DTexture : public CBaseObject
{
public:
    explicit C3DTexture(CWorldPrivate* privateBlock);
    ~C3DTexture() override;

    virtual ResultCode Load();
    // Size and depth become 0 (renderers first free the device texture).
    virtual ResultCode Release();
    virtual void Reserved3();
    virtual void ApplyStageStates(uint32_t renderFlags, uint32_t stage);
    virtual void Bind(uint32_t stage);
    virtual ResultCode CopyFromRenderTarget(uint8_t update, uint8_t wholeWindow, uint8_t grey,
                                            uint32_t stage);
    virtual void Reserved7(uint32_t value1, uint32_t value2, uint32_t value3);
    // ARGB of the texel at those fractions of the size.
    virtual uint32_t GetPixel(float u, float v);
    // Renderers make the device texture and then run this, which keeps the name relative to the data
    // folder (a null name keeps the old one).
    virtual ResultCode CreateFromPixels(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                        const uint8_t* pixels, const WCHAR* name);
    virtual ResultCode MakeFromAddress(const void* address, uint32_t size, const WCHAR* name);
    virtual ResultCode LoadFromPacker(PackerRecord* record);
    virtual ResultCode LoadFromFile(const WCHAR* path);
    virtual ResultCode Reserved13(uint32_t value);
    virtual bool IsCreated();
    // The count of object stages showing the texture.
    virtual int32_t AddRef();
    virtual int32_t ReleaseRef();
    virtual int32_t GetRefCount();
    virtual void Reserved17();
    virtual void Reserved18();

    uint32_t GetFlags() const { return m_nFlags; }
    uint32_t GetFormat() const { return m_nFormat; }
    uint16_t GetWidth() const { return m_nWidth; }
    uint16_t GetHeight() const { return m_nHeight; }
    uint8_t GetBitsPerPixel() const { return m_nBitsPerPixel; }
    const WCHAR* GetName() const { return m_szName; }

    CWorldPrivate* m_pPrivate;
    uint32_t m_nFlags;
    uint32_t m_nFormat;
    uint8_t m_nBitsPerPixel;
    uint16_t m_nWidth;
    uint16_t m_nHeight;
    WCHAR* m_szName;
    int32_t m_nRefCount;
};
