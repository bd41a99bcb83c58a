#pragma once
// Fonts rendered from a real TrueType face of the system's font package, on the recording 3D module.
#include "core/packer.h"
#include "present/zelph_font_charset.h"
#include "tests/present/font_fixture.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

constexpr const char* FONT_FACE_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::vector<uint8_t> ReadFace()
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(FONT_FACE_PATH, bytes)) << FONT_FACE_PATH;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// An archive written into a temporary folder and opened as the record a finder searches.
class CArchiveFile
{
public:
    CArchiveFile(const std::vector<PakInput>& entries, uint32_t key) : m_File(BuildPak(entries, key)) {}

    const PackerRecord& Record() { return *m_File.Record(); }

    // The record with the named entry found, or a record without file when it is missing.
    PackerRecord Find(const WCHAR* name)
    {
        PackerRecord found = Record();
        if (Failed(FindPackerEntry(name, &found)))
            found.m_pFile = nullptr;
        return found;
    }

private:
    ArchiveFile m_File;
};

class CAtlasFontFixture : public CFontFixture
{
protected:
    ~CAtlasFontFixture() override { m_Charset.Release(); }

    C3DObjectRecording* CharsetQuads() { return dynamic_cast<C3DObjectRecording*>(m_Charset.m_pQuadObject); }

    CZelphFontCharset m_Charset{m_Recording.Private()};
};
