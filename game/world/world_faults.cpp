// Damaged data and saved games that leave nothing to play: the player is told which file failed.
#include "core/format_string.h"
#include "core/log.h"
#include "game/saves/profile_format.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/windows.h"

void CHiddenObjectsWorld::FailOnUnreadableFile(const WCHAR* name)
{
    CWorldPrivate* p = m_pPrivate;
    Log(p->m_szLogPath, 0, u"# CHiddenObjectsWorld::Update failed! \"%s\" cannot be read\n", name);
    // In place of any earlier text, which may name a file that only drew untextured.
    FormatStringN(p->m_szLastError, MAX_PATH, u"Cannot read file: %s", name);
    m_bDataFault = true;
}

void CHiddenObjectsWorld::ShowUnreadableProfile(uint32_t mode, uint32_t slot)
{
    WCHAR name[MAX_PATH];
    if (!FormProfileFileName(mode, slot, name))
        name[0] = 0;
    Log(m_pPrivate->m_szLogPath, 0,
        u"# CHiddenObjectsWorld::ContinueGame failed! \"%s\" cannot be continued\n", name);
    WCHAR text[MAX_PATH * 2];
    FormatStringN(text, MAX_PATH * 2, u"The saved game \"%s\" cannot be continued.", name);
    const HWND owner = m_pWindowRecord != nullptr ? m_pWindowRecord->m_hWnd : nullptr;
    MessageBoxW(owner, text, m_szAppName, MB_OK | MB_ICONEXCLAMATION);
}
