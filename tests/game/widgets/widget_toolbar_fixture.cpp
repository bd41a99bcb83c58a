#include "tests/game/widgets/widget_toolbar_fixture.h"

#include "app/builtin_settings.h"
#include "core/packer.h"
#include "core/program_key.h"
#include "core/world.h"
#include "core/world_private.h"
#include "platform/win32/file_io.h"
#include "platform/win32/utf16.h"
#include "tools/picture_kit/toolbar_pictures.h"

#include <algorithm>
#include <cstdio>

void FakeToolbarWorld::SetStrings(const std::vector<std::u16string>& strings)
{
    m_Strings.m_aText.clear();
    m_Strings.m_aOffsets.clear();
    for (const std::u16string& s : strings)
    {
        m_Strings.m_aOffsets.push_back(static_cast<uint32_t>(m_Strings.m_aText.size()));
        m_Strings.m_aText.insert(m_Strings.m_aText.end(), s.begin(), s.end());
        m_Strings.m_aText.push_back(0);
    }
    m_Strings.m_nStringCount = static_cast<uint32_t>(strings.size());
    m_Strings.m_nCommonsCount = 0;
}

void ToolbarTest::SetUp()
{
    m_pWorld = new CStubGameWorld();
    m_pPrivate = m_pWorld->m_pPrivate;
    ASSERT_NE(m_pPrivate, nullptr);
    const std::u16string folder = Utf8ToUtf16((m_dir.Path() + "/").c_str());
    m_pWorld->SetStorage(0x2422, u"Test", u"Test", folder.c_str(), 0);
    m_pPrivate->m_pfnPackerFinder = FindPackerEntry;
    m_pPrivate->m_p3DMath = &m_Math;
    m_pPrivate->m_nMaxTextureWidth = 2048;
    m_pPrivate->m_nMaxTextureHeight = 2048;
    m_pPrivate->m_bTexturePow2 = 1;
    m_pPrivate->m_nVirtualWidth = 1024;
    m_pPrivate->m_nVirtualHeight = 768;
    m_pPrivate->m_dTimerFactor = 1.0;
    m_pPrivate->m_pWorld = m_pWorld;
    m_pEngine.reset(new C3DEngineRecording(m_pPrivate));
    ASSERT_EQ(m_pEngine->Load(nullptr), RESULT_OK);
    m_pWorld->m_p3DEngine = m_pEngine.get();
    UseSettings();
    OpenArchive();
    m_pFace.reset(new FakeToolbarWorld(m_pPrivate));
    m_pFace->SetStrings({u"Key", u"Lamp", u"Very long name of an object that fills the band"});
    m_pToolbar.reset(new CToolbar(m_pPrivate, m_pFace.get()));
}

void ToolbarTest::TearDown()
{
    m_pToolbar.reset();
    m_pWorld->m_p3DEngine = nullptr;
    m_pEngine->Release();
    m_pEngine.reset();
    if (m_pPrivate->m_MainPacker.m_pFile != nullptr)
        std::fclose(m_pPrivate->m_MainPacker.m_pFile);
    m_pPrivate->m_MainPacker.m_pFile = nullptr;
    m_pPrivate->m_pParamPath = nullptr;
    m_pPrivate->m_p3DMath = nullptr;
    delete m_pWorld;
}

void ToolbarTest::OpenArchive(const std::vector<PakInput>& replaced, const std::vector<std::string>& left)
{
    std::vector<PakInput> entries;
    for (const ToolbarPicture& picture : ToolbarPictures())
    {
        if (std::find(left.begin(), left.end(), picture.name) != left.end())
            continue;
        const auto same = [&](const PakInput& e) { return e.name == picture.name; };
        if (std::none_of(replaced.begin(), replaced.end(), same))
            entries.push_back({picture.name, picture.bytes});
    }
    entries.insert(entries.end(), replaced.begin(), replaced.end());
    if (m_pPrivate->m_MainPacker.m_pFile != nullptr)
        std::fclose(m_pPrivate->m_MainPacker.m_pFile);
    m_dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
    m_pPrivate->m_MainPacker.m_pFile = _wfopen(m_dir.WideFile("main.pak").c_str(), u"rb");
    ASSERT_NE(m_pPrivate->m_MainPacker.m_pFile, nullptr);
}

void ToolbarTest::UseSettings(const std::string& from, const std::string& to)
{
    m_szSettings.assign(reinterpret_cast<const char*>(BUILTIN_GAME_SETTINGS), BUILTIN_GAME_SETTINGS_SIZE);
    const size_t at = from.empty() ? std::string::npos : m_szSettings.find(from);
    if (at != std::string::npos)
        m_szSettings.replace(at, from.size(), to);
    m_pParam.reset(new CParamText(m_szSettings.data(), static_cast<uint32_t>(m_szSettings.size())));
    m_pPrivate->m_pParamPath = m_pParam.get();
}

void ToolbarTest::LoadToolbar()
{
    ASSERT_EQ(m_pToolbar->Load(), RESULT_OK);
    m_pToolbar->m_nFitLimit = 8;
}

void ToolbarTest::Frames(int count)
{
    for (int k = 0; k < count; ++k)
        m_pToolbar->Update();
}

ToolbarItem* ToolbarTest::Item(uint32_t stringId)
{
    for (ToolbarItem& item : m_pToolbar->m_aItems)
        if (item.m_nStringId == stringId)
            return &item;
    return nullptr;
}
