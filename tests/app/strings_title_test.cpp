// The game's window title is game string 1 of the language that the user's locale chooses among those
// of the sample data.
#include "tests/app/startup_run_fixture.h"

#include "core/world.h"
#include "platform/win32/windows.h"
#include "tests/support/locale_environment.h"
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <string>

namespace
{
std::u16string g_title;

void RecordTitle(CWorld* world, HWND window)
{
    WCHAR title[MAX_PATH];
    title[0] = 0;
    GetWindowTextW(window, title, MAX_PATH);
    g_title = title;
    CloseAfterFrames(world, window);
}

TEST_F(StartupRunTest, WindowTitleInTheLanguageOfTheLocale)
{
    struct Case
    {
        const char* m_szLang;
        std::u16string m_szTitle;
    };
    const Case cases[] = {
        {"fr_CA.UTF-8", u"Vantermoorlock : la maison de l\u2019horloger"},
        // No sample tables in German: the first language found.
        {"de_DE.UTF-8", u"Vantermoorlock: the Clockmaker's House"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_szLang);
        LocaleEnvironment locale(nullptr, nullptr, nullptr, c.m_szLang);
        // A first start in each locale: no options saved by the run before.
        TempDir dataHome;
        const std::string oldDataHome = std::getenv("XDG_DATA_HOME");
        setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
        g_title.clear();
        g_frames = 0;
        m_observer = RecordTitle;
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(g_title, c.m_szTitle);
        setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
    }
}
} // namespace
