/*
 * Checks that a logged line goes to the debugger output, to standard error and to the end of the
 * log file, all as UTF-8, and that a call with logging off writes to none of them. The fixture
 * catches the first two outputs and keeps the file in a temporary folder. An observer, if set,
 * gets the line in either case.
 */
#include "core/log.h"

#include "platform/win32/kernel.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A global because the sink is a plain function without a context argument; SetUp empties it for
// each test.
std::string g_debugOutput;

struct Observed
{
    std::u16string path;
    uint8_t enabled;
    std::u16string line;
};
std::vector<Observed> g_observed;

void CaptureDebugOutput(const char* utf8)
{
    g_debugOutput += utf8;
}

void Observe(const WCHAR* logPath, uint8_t enabled, const WCHAR* line)
{
    // A string cannot be built from a null pointer, so a missing path is kept as an empty one.
    g_observed.push_back({logPath != nullptr ? logPath : u"", enabled, line});
}

class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_debugOutput.clear();
        g_observed.clear();
        SetDebugOutputSink(CaptureDebugOutput);
        testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        // Only one capture can be open at a time, so one that the test never read has to be ended
        // here, or the next SetUp could not start its own.
        StandardError();
        SetDebugOutputSink(nullptr);
        SetLogObserver(nullptr);
    }
    // Ends the capture; later calls answer what the first one got.
    std::string StandardError()
    {
        if (!m_bCaptured)
        {
            m_szStderr = testing::internal::GetCapturedStderr();
            m_bCaptured = true;
        }
        return m_szStderr;
    }
    bool LogFileExists() const { return std::filesystem::exists(m_dir.File("game.log")); }

    TempDir m_dir;
    // Declared after m_dir, because members are initialised in that order and the path needs the
    // folder.
    std::u16string m_logPath = m_dir.WideFile("game.log");

private:
    std::string m_szStderr;
    bool m_bCaptured = false;
};
} // namespace

TEST_F(LogTest, LoggingOffDoesNothingAndReadsNoArguments)
{
    // The arguments are missing: reading them would be undefined.
    Log(m_logPath.c_str(), 0, u"# CWorld::Load failed! \"%s\" %d %s\n");
    EXPECT_EQ(StandardError(), "");
    EXPECT_EQ(g_debugOutput, "");
    EXPECT_FALSE(LogFileExists());
}

TEST_F(LogTest, LineGoesToAllOutputsAndIsAppendedToTheFile)
{
    m_dir.Write("game.log", "# earlier run\n");
    Log(m_logPath.c_str(), 1, u"# CFont::Load failed! \"%s\" %d\n", u"caf\u00e9.fnt", 3);
    Log(m_logPath.c_str(), 1, u"# second\n");
    EXPECT_EQ(m_dir.Read("game.log"),
              "# earlier run\n# CFont::Load failed! \"caf\xC3\xA9.fnt\" 3\n# second\n");
    EXPECT_EQ(StandardError(), "# CFont::Load failed! \"caf\xC3\xA9.fnt\" 3\n# second\n");
    EXPECT_EQ(g_debugOutput, StandardError());
}

TEST_F(LogTest, PercentInsideAnArgumentIsWrittenLiterally)
{
    // Only the format is searched for percent signs. Text from an argument is not formatted a
    // second time.
    Log(m_logPath.c_str(), 1, u"# CTexture::Load failed! \"%s\"\n", u"tex%d%s%n.png");
    EXPECT_EQ(m_dir.Read("game.log"), "# CTexture::Load failed! \"tex%d%s%n.png\"\n");
}

TEST_F(LogTest, WithoutAUsableFileStillWritesDebuggerOutputAndStandardError)
{
    Log(nullptr, 1, u"# null %d\n", 1);
    Log(u"", 1, u"# empty %d\n", 2);
    const std::u16string missingFolder = m_dir.WideFile("no/such/folder/game.log");
    Log(missingFolder.c_str(), 1, u"# missing %d\n", 3);
    EXPECT_EQ(StandardError(), "# null 1\n# empty 2\n# missing 3\n");
    EXPECT_EQ(g_debugOutput, StandardError());
    // A missing folder is not created for the log.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("no")));
}

TEST_F(LogTest, LongLinesAreCutToTheLineBuffer)
{
    Log(m_logPath.c_str(), 1, u"# %5000d", 7);
    // LOG_LINE_SIZE includes the terminator. The line is plain ASCII, so its units and its UTF-8
    // bytes are equal in number.
    EXPECT_EQ(StandardError().size(), LOG_LINE_SIZE - 1);
    EXPECT_EQ(m_dir.Read("game.log").size(), LOG_LINE_SIZE - 1);
}

TEST_F(LogTest, ObserverSeesLinesLoggedOffWhileNothingIsWritten)
{
    SetLogObserver(Observe);
    // With an observer set, the line is formatted even though logging is off, so here the
    // arguments must be present and match the format.
    Log(m_logPath.c_str(), 0, u"# CSound::Play warning! %d\n", 4);
    Log(nullptr, 1, u"# on\n");
    ASSERT_EQ(g_observed.size(), 2u);
    EXPECT_EQ(g_observed[0].path, m_logPath);
    EXPECT_EQ(g_observed[0].enabled, 0);
    EXPECT_EQ(g_observed[0].line, u"# CSound::Play warning! 4\n");
    EXPECT_EQ(g_observed[1].enabled, 1);
    EXPECT_EQ(g_observed[1].line, u"# on\n");
    EXPECT_EQ(StandardError(), "# on\n");
    EXPECT_FALSE(LogFileExists());

    SetLogObserver(nullptr);
    Log(m_logPath.c_str(), 0, u"# gone\n");
    EXPECT_EQ(g_observed.size(), 2u);
}
