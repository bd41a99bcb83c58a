// Texture loading through a temporary decoded image.
#include "engine3d/texture.h"
#include "engine3d/texture_raw.h"

#include <memory>
#include <new>

namespace
{
// Decodes with the given step, drops the old device texture and hands the pixels to CreateFromPixels.
template <typename Decode> ResultCode LoadTexture(C3DTexture* texture, const WCHAR* name, Decode decode)
{
    // The temporary image gets the texture's world pointer, so the power-of-two rule and the size
    // limit of that world apply to it.
    std::unique_ptr<C3DTextureRaw> image(new (std::nothrow) C3DTextureRaw(texture->m_pPrivate));
    if (!image)
        return RESULT_FAIL;
    if (Failed(decode(image.get())))
    {
        // A load can fail after decoding, as on a size that breaks the power-of-two rule, with the
        // buffer already in the record; the destructor would leak it.
        image->Release();
        return RESULT_FAIL;
    }
    ResultCode result = RESULT_FAIL;
    // Releasing only after a successful decode keeps the old device texture when the new image
    // cannot be read.
    if (!Failed(texture->Release()))
        result = texture->CreateFromPixels(image->GetWidth(), image->GetHeight(), image->GetBitsPerPixel(),
                                           image->GetPixels(), name);
    // The pixels go away here, so CreateFromPixels must be done with them when it returns.
    image->Release();
    return result;
}
} // namespace

ResultCode C3DTexture::MakeFromAddress(const void* address, uint32_t size, const WCHAR* name)
{
    return LoadTexture(this, name,
                       [&](C3DTextureRaw* image) { return image->MakeFromAddress(address, size, name); });
}

ResultCode C3DTexture::LoadFromPacker(PackerRecord* record)
{
    if (record == nullptr)
        return RESULT_FAIL;
    return LoadTexture(this, record->m_szEntryName,
                       [&](C3DTextureRaw* image) { return image->LoadFromPacker(record); });
}

ResultCode C3DTexture::LoadFromFile(const WCHAR* path)
{
    return LoadTexture(this, path, [&](C3DTextureRaw* image) { return image->LoadFromFile(path); });
}
