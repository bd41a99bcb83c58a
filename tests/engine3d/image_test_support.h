#pragma once
// Fixtures of the image tests: a bare world with the image limits, the three sources an image is
// loaded from, and pixel helpers.
#include "core/packer.h"
#include "core/program_key.h"
#include "core/world_private.h"
#include "engine3d/texture_raw.h"
#include "platform/win32/utf16.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdint>
#include <memory>
#include <string>

enum class ImageSource
{
    Memory,
    Archive,
    File
};

constexpr ImageSource kImageSources[] = {ImageSource::Memory, ImageSource::Archive, ImageSource::File};

inline const char* SourceName(ImageSource source)
{
    switch (source)
    {
    case ImageSource::Memory:
        return "memory";
    case ImageSource::Archive:
        return "archive";
    default:
        return "file";
    }
}

// A zero-filled world block: no power-of-two rule, no size limit.
inline std::unique_ptr<CWorldPrivate> MakeImageWorld()
{
    return std::make_unique<CWorldPrivate>();
}

// Loads the bytes under a name with a folder part ("textures/picture.png"). In the archive the entry
// sits between two others, so that reading past its ends would show.
inline ResultCode LoadImageFrom(ImageSource source, C3DTextureRaw& image, const std::string& name,
                                const std::string& bytes)
{
    const std::u16string wideName = Utf8ToUtf16(name.c_str());
    switch (source)
    {
    case ImageSource::Memory:
        return image.MakeFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()), wideName.c_str());
    case ImageSource::Archive:
    {
        ArchiveFile archive(BuildPak({{"before.bin", std::string(37, '\xA5')},
                                      {name, bytes},
                                      {"after.bin", std::string(5000, '\x5A')}},
                                     PROGRAM_KEY));
        if (FindPackerEntry(wideName.c_str(), archive.Record()) != RESULT_OK)
            return RESULT_MISSING;
        std::fseek(archive.Record()->m_pFile, 0, SEEK_SET); // the loader finds the entry's start itself
        return image.LoadFromPacker(archive.Record());
    }
    default:
    {
        TempDir dir;
        dir.Write(name, bytes);
        return image.LoadFromFile(dir.WideFile(name).c_str());
    }
    }
}

// The record's pixels, all rows, bottom row first.
inline std::string PixelBytes(const C3DTextureRaw& image)
{
    if (image.m_pPixels == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(image.m_pPixels),
                       static_cast<size_t>(image.m_nWidth) * image.m_nHeight * image.m_nBitsPerPixel / 8);
}

// Memory row r (0 = the picture's bottom row).
inline std::string MemoryRow(const C3DTextureRaw& image, uint32_t row)
{
    const size_t rowBytes = static_cast<size_t>(image.m_nWidth) * image.m_nBitsPerPixel / 8;
    return PixelBytes(image).substr(row * rowBytes, rowBytes);
}

// A record that frees its pixels when the test ends.
class TestImage : public C3DTextureRaw
{
public:
    explicit TestImage(CWorldPrivate* world) : C3DTextureRaw(world) {}
    ~TestImage() override { Release(); }
};

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}
