/*
 * Checks the parts of the Win32 layer that need no window: path and text conversion, file opening,
 * clocks, debug output and the module's name. Answers are compared with literals or with what the
 * POSIX side reports. The conversions are tested first, and later tests lean on them to build wide
 * names and to read wide answers back.
 */
#include "platform/win32/windows.h"

#include "platform/win32/utf16.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(WidePathToPosix, MapsSeparatorsAndDotSteps)
{
    struct Case
    {
        const char16_t* in;
        const char* out;
    };
    // A step up cancels the name before it: a\..\..\b loses a and keeps one "..", giving ../b.
    // Above the root there is nothing, so /.. stays /, and a path that cancels out wholly becomes
    // "." and not empty text.
    const Case cases[] = {
        {u"Data_full_Win32\\..\\Vantermoorlock.log", "Vantermoorlock.log"},
        {u"Data_full_Win32\\textures\\blank.png", "Data_full_Win32/textures/blank.png"},
        {u"a\\.\\b\\\\c", "a/b/c"},
        {u"..\\up.txt", "../up.txt"},
        {u"a\\..\\..\\b", "../b"},
        {u"/tmp/x/../y", "/tmp/y"},
        {u"/..", "/"},
        {u"Data_full_Win32\\", "Data_full_Win32/"},
        {u"a\\..", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidePathToPosix(c.in), c.out) << Utf16ToUtf8(c.in);
}

TEST(Utf16, RoundTripsTextOutsideTheBasicPlane)
{
    const std::u16string text = u"caf\u00e9 \u65e5\u672c \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text.c_str()).c_str()), text);
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    // The literal is cut before b because \xBD would otherwise take b as one more hex digit.
    EXPECT_EQ(Utf16ToUtf8(lone), "a\xEF\xBF\xBD"
                                 "b");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
}

TEST(Files, OpenWithWideNamesWriteAndRead)
{
    TempDir dir;
    // The test makes no folder sub, and POSIX refuses to step through a missing one, so ".." has
    // to be resolved in the text.
    std::u16string path = Utf8ToUtf16((dir.Path() + "/sub/../f\u00e9.bin").c_str());
    for (char16_t& c : path)
        if (c == u'/')
            c = u'\\';
    path[0] = u'/';
    FILE* f = _wfopen(path.c_str(), u"wb");
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    std::fclose(f);
    EXPECT_EQ(dir.Read("f\u00e9.bin"), "abc");
    EXPECT_EQ(_wfopen(u"", u"rb"), nullptr);
    EXPECT_EQ(_wfopen(nullptr, u"rb"), nullptr);
}

TEST(Counters, AreMonotonicAndSleepWaits)
{
    LARGE_INTEGER freq{}, a{}, b{};
    ASSERT_TRUE(QueryPerformanceFrequency(&freq));
    EXPECT_EQ(freq.QuadPart, 1000000000LL);
    ASSERT_TRUE(QueryPerformanceCounter(&a));
    const DWORD t0 = GetTickCount();
    Sleep(20);
    ASSERT_TRUE(QueryPerformanceCounter(&b));
    EXPECT_GE(b.QuadPart - a.QuadPart, 20 * 1000000LL);
    // The unsigned difference stays right even if the tick count wraps between the reads.
    EXPECT_GE(GetTickCount() - t0, 19u);
}

namespace
{
std::string g_seen;
void Sink(const char* text)
{
    g_seen += text;
}
} // namespace

TEST(DebugOutput, GoesToTheSinkAsUtf8)
{
    g_seen.clear();
    SetDebugOutputSink(Sink);
    OutputDebugStringW(u"# caf\u00e9\n");
    // Null adds nothing: g_seen must still hold just the first text.
    OutputDebugStringW(nullptr);
    SetDebugOutputSink(nullptr);
    EXPECT_EQ(g_seen, "# caf\u00e9\n");
}

TEST(ModuleFileName, IsTheProgramsPathWithBackslashes)
{
    WCHAR path[4096];
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    ASSERT_GT(length, 0u);
    const std::string name = Utf16ToUtf8(path);
    EXPECT_EQ(name.front(), '\\');
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.substr(name.rfind('\\') + 1), "test_platform_win32");
    EXPECT_EQ(WidePathToPosix(path), std::filesystem::canonical("/proc/self/exe").string());

    // A short buffer takes the cut name and the answer is its size; only the program has a name here.
    WCHAR cut[4];
    EXPECT_EQ(GetModuleFileNameW(nullptr, cut, 4), 4u);
    // Three characters and the terminator fill the four units.
    EXPECT_EQ(std::u16string(cut), std::u16string(path, 3));
    EXPECT_EQ(GetModuleFileNameW(LoadLibraryW(u"user32.dll"), path, 4096), 0u);
}
