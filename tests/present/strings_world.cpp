/*
 * Sets up a world on a temporary folder and gives tests archives or loose files to read from. Both
 * archives are built from entries with the program's key and written under fixed names, so opening
 * one again replaces its contents. The main archive's file handle is opened and closed here, while
 * the external one goes through the world's own call.
 */
#include "tests/present/strings_world.h"

#include "core/packer.h"
#include "core/program_key.h"
#include "core/world_private.h"
#include "platform/win32/file_io.h"
#include "platform/win32/utf16.h"

#include <cstdio>

void StringsWorldTest::SetUp()
{
    m_pWorld = new CTestManagedWorld();
    m_pPrivate = m_pWorld->m_pPrivate;
    ASSERT_NE(m_pPrivate, nullptr);
    // The closing slash is needed because file names are appended directly to the data folder.
    const std::u16string folder = Utf8ToUtf16((m_dir.Path() + "/").c_str());
    m_pWorld->SetStorage(0x2422, u"Test", u"Test", folder.c_str(), 0);
    m_pPrivate->m_pfnPackerFinder = FindPackerEntry;
}

void StringsWorldTest::TearDown()
{
    // Has to come before the delete, since the handle is reached through the world's private part.
    CloseMain();
    delete m_pWorld;
}

void StringsWorldTest::CloseMain()
{
    // Also called when SetUp stopped early or no archive was opened. Clearing the handle keeps a
    // second call from closing it twice.
    if (m_pPrivate != nullptr && m_pPrivate->m_MainPacker.m_pFile != nullptr)
    {
        std::fclose(m_pPrivate->m_MainPacker.m_pFile);
        m_pPrivate->m_MainPacker.m_pFile = nullptr;
    }
}

void StringsWorldTest::OpenMain(const std::vector<PakInput>& entries)
{
    // The old handle is closed before its file is overwritten.
    CloseMain();
    m_dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
    m_pPrivate->m_MainPacker.m_pFile = _wfopen(m_dir.WideFile("main.pak").c_str(), u"rb");
    ASSERT_NE(m_pPrivate->m_MainPacker.m_pFile, nullptr);
}

void StringsWorldTest::OpenExternal(const std::vector<PakInput>& entries)
{
    m_dir.Write("external.pak", BuildPak(entries, PROGRAM_KEY));
    ASSERT_EQ(m_pWorld->OpenExternalArchive(m_dir.WideFile("external.pak").c_str()), RESULT_OK);
}

void StringsWorldTest::UseDiskFiles()
{
    m_pWorld->m_nStorageFlags = 0x4444;
}

void StringsWorldTest::WriteData(const std::string& name, const std::string& bytes) const
{
    m_dir.Write(name, bytes);
}
