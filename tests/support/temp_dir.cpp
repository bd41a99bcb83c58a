/*
 * Makes a folder with a unique name, keeps its path, and deletes the whole tree when the object
 * goes; file names are taken relative to that folder.
 */
#include "tests/support/temp_dir.h"

#include "platform/win32/utf16.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vtm-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

std::u16string TempDir::WideFile(const std::string& name) const
{
    return Utf8ToUtf16(File(name).c_str());
}

void TempDir::Write(const std::string& name, const std::string& bytes) const
{
    std::filesystem::path p = File(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& name) const
{
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
