#pragma once
// Fonts rendered from a real TrueType face of the system's font package, on the recording 3D module.
#include "core/packer.h"
#include "present/zelph_font_charset.h"
#include "tests/present/font_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/pak_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    CArchiveFile(const TempDir& dir, const std::string& name, const std::vector<PakInput>& entries,
                 uint32_t key)
    {
        dir.Write(name, BuildPak(entries, key));
        m_Record = PackerRecord{};
        m_Record.m_pFile = std::fopen(dir.File(name).c_str(), "rb");
    }
    ~CArchiveFile()
    {
        if (m_Record.m_pFile != nullptr)
            std::fclose(m_Record.m_pFile);
    }
    CArchiveFile(const CArchiveFile&) = delete;
    CArchiveFile& operator=(const CArchiveFile&) = delete;

    // The record with the named entry found, or a record without file when it is missing.
    PackerRecord Find(const WCHAR* name)
    {
        PackerRecord found = m_Record;
        if (Failed(FindPackerEntry(name, &found)))
            found.m_pFile = nullptr;
        return found;
    }

    PackerRecord m_Record;
};

class CAtlasFontFixture : public CFontFixture
{
protected:
    ~CAtlasFontFixture() override { m_Charset.Release(); }

    C3DObjectRecording* CharsetQuads() { return dynamic_cast<C3DObjectRecording*>(m_Charset.m_pQuadObject); }

    CZelphFontCharset m_Charset{m_Recording.Private()};
};
