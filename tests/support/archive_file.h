#pragma once
// An archive file written into a fresh temporary folder and opened as a record.
#include "core/packer.h"
#include "platform/win32/file_io.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <string>

class ArchiveFile
{
public:
    explicit ArchiveFile(const std::string& bytes, uint32_t baseOffset = 0) : m_record()
    {
        m_dir.Write("archive.pak", bytes);
        m_record.m_pFile = _wfopen(m_dir.WideFile("archive.pak").c_str(), u"rb");
        m_record.m_nBaseOffset = baseOffset;
    }
    ~ArchiveFile()
    {
        if (m_record.m_pFile != nullptr)
            std::fclose(m_record.m_pFile);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    PackerRecord* Record() { return &m_record; }
    const TempDir& Dir() const { return m_dir; }

    // The next bytes at the file's current position.
    std::string ReadHere(size_t size)
    {
        std::string bytes(size, '\0');
        bytes.resize(std::fread(&bytes[0], 1, size, m_record.m_pFile));
        return bytes;
    }

private:
    TempDir m_dir;
    PackerRecord m_record;
};
