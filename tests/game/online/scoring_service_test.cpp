/*
 * Runs account creation and score uploads through the menus against a real score server program
 * that each test starts for itself. A test points the client at the server, finishes some games,
 * starts a request and lets RunSteps carry it to its final page. It then compares three places:
 * the records in memory, the profile files on disk and the list of scores the server kept.
 * ResetState stands between two requests, because an answered request otherwise stays set in the
 * client.
 */
#include "core/packer.h"
#include "core/world_private.h"
#include "game/online/web_scoring_settings.h"
#include "platform/win32/utf16.h"
#include "tests/game/online/scoring_world.h"
#include "tests/game/scoring_server.h"
#include "tools/score_service/score_service.h"

#include <filesystem>
#include <sstream>

namespace
{
class ScoringServiceTest : public ScoringWorldTest
{
};

// Reads the server's list as one query string a line. An empty list gives no entries, and a line
// break at the end adds none.
std::vector<QueryPairs> ScoreLines(const std::string& file)
{
    std::vector<QueryPairs> lines;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(ParseQuery(line));
    return lines;
}

// A profile file of this construction (three levels, no tooltips, parts or params): its head, a record
// part of zeros, then a saved game's bytes.
const std::string SAVED_GAME = "saved game";
// 18 + 31 + 18 = 67 bytes come before the saved game.
constexpr size_t RECORD_END = 18 + 31 + 3 * 6;
// Offset of the byte that must turn to 1 in the file once the score is accepted.
constexpr size_t SENT_AT = 20;

// The sent byte starts as zero, so a 1 found there later was written by the upload.
std::string ProfileFile()
{
    std::string bytes(RECORD_END, '\0');
    bytes[0] = 79;
    bytes[2] = 3;
    return bytes + SAVED_GAME;
}

// The first pair of that name wins. A name that is absent gives a text of its own, which keeps it
// apart from a value that arrived empty.
std::string Value(const QueryPairs& pairs, const std::string& name)
{
    for (const auto& pair : pairs)
        if (pair.first == name)
            return pair.second;
    return "(missing)";
}
} // namespace

// The account and two finished games go to the score server program; the values that need encoding
// arrive as they were typed and the check value agrees with the service's.
TEST_F(ScoringServiceTest, AccountAndScoresReachTheService)
{
    // The server checks with this key, so the client has to sign with the same one; the refusal
    // test below shows what a different key does.
    ScoreServerProcess service("TST", m_home.Path());
    ASSERT_TRUE(service.Running());
    SetServer(service.Url("/scores"));
    // The login holds the separators of a query, a space and characters of two and three UTF-8
    // bytes, so a missed encoding would split or change it.
    const char16_t* login = u"a&b+c=d \u00e9\u20ac";
    SetAccount(login, u"p w&=+\u00fc%", u"k+1@exa mple.org");

    m_menus.StartAccount();
    m_menus.RunSteps();
    EXPECT_EQ(m_menus.Page(), MENU_PAGE_USER_ACCEPTED_1);
    EXPECT_EQ(m_pData->m_bRegistered, 1);
    m_pClient->ResetState();
    m_menus.StartAccount();
    m_menus.RunSteps();
    EXPECT_EQ(m_menus.Page(), MENU_PAGE_USER_ACCEPTED_2) << "the same account again";
    m_pClient->ResetState();

    // The first two files belong to the games finished below. The third is for a slot without a
    // finished game and shows that an upload leaves its neighbours alone.
    const char* files[] = {"profile_normal_full_0.sav", "profile_timed_full_1.sav",
                           "profile_normal_full_1.sav"};
    for (const char* file : files)
        WriteSave(file, ProfileFile());
    // The arguments are hours, minutes and ticks, and the score is their sum with the ticks added
    // as they are: 60 + 450 = 510, then 31, then 2 * 3600 = 7200.
    Finish(PLAY_MODE_NORMAL, 0, {LevelTime(0, 1, 450.0f), LevelTime(0, 0, 31.0f), LevelTime(2, 0, 0.0f)});
    Finish(PLAY_MODE_TIMED, 1, {LevelTime(0, 0, 1.0f), LevelTime(0, 0, 2.0f), LevelTime(0, 0, 3.0f)});
    Finish(PLAY_MODE_BONUS, 2, {LevelTime(0, 0, 1.0f), LevelTime(0, 0, 2.0f), LevelTime(0, 0, 3.0f)});
    m_menus.SubmitScores();
    // One run carries both uploads: after the first acceptance the menus start the next, and the
    // page of sent scores comes only when none is left.
    m_menus.RunSteps();
    EXPECT_EQ(m_menus.Page(), MENU_PAGE_SCORES_SENT);
    EXPECT_EQ(m_menus.m_nStep, ONLINE_STEP_IDLE);
    EXPECT_EQ(Record(PLAY_MODE_NORMAL, 0).m_bSent, 1);
    EXPECT_EQ(Record(PLAY_MODE_TIMED, 1).m_bSent, 1);
    EXPECT_EQ(Record(PLAY_MODE_BONUS, 2).m_bSent, 0) << "never queued";
    EXPECT_FALSE(m_pClient->HasUnsentScores());
    // Each accepted record is saved in its own file, whose saved game stays; other files are not touched.
    for (const char* file : {files[0], files[1]})
    {
        const std::string saved = ReadSave(file);
        // An equal length shows that the record was rewritten in place; the size is asserted first
        // so that the index and substr below stay in range.
        ASSERT_EQ(saved.size(), RECORD_END + SAVED_GAME.size()) << file;
        EXPECT_EQ(saved[SENT_AT], 1) << file;
        EXPECT_EQ(saved.substr(RECORD_END), SAVED_GAME) << file;
    }
    EXPECT_EQ(ReadSave(files[2]), ProfileFile());

    const std::vector<QueryPairs> lines = ScoreLines(service.Scores());
    ASSERT_EQ(lines.size(), 2u);
    // The server's text is UTF-8, so the typed login is converted before comparing.
    EXPECT_EQ(Value(lines[0], "login"), Utf16ToUtf8(login));
    EXPECT_EQ(Value(lines[0], "jeu"), "Pinewood");
    EXPECT_EQ(Value(lines[0], "plateforme"), "WIN32");
    EXPECT_EQ(Value(lines[0], "version"), "3");
    EXPECT_EQ(Value(lines[0], "score1"), "510");
    EXPECT_EQ(Value(lines[0], "score2"), "31");
    EXPECT_EQ(Value(lines[0], "score3"), "7200");
    EXPECT_EQ(Value(lines[0], "mode3"), "story");
    EXPECT_EQ(Value(lines[0], "date"), "2026-03-07_090501");
    // The password goes out with the request but must not be kept in the score list.
    EXPECT_EQ(Value(lines[0], "password"), "(missing)");
    EXPECT_EQ(Value(lines[1], "version"), "7");
    EXPECT_EQ(Value(lines[1], "mode1"), "timeattack");

    // Nothing left to send: the account page after two frames.
    m_pClient->ResetState();
    m_menus.SubmitScores();
    m_menus.Frame();
    m_menus.Frame();
    EXPECT_EQ(m_menus.Page(), MENU_PAGE_ACCOUNT);
}

TEST_F(ScoringServiceTest, TheServiceRefusesAWrongKeyOrPassword)
{
    ScoreServerProcess service("TST", m_home.Path());
    ASSERT_TRUE(service.Running());
    SetServer(service.Url("/scores"));
    // The account is made first with the right key and password, so that each case below can be
    // refused only for the value it changes.
    m_menus.StartAccount();
    m_menus.RunSteps();
    ASSERT_EQ(m_menus.Page(), MENU_PAGE_USER_ACCEPTED_1);

    struct Case
    {
        const char* name;
        const char16_t* key;
        const char16_t* password;
    };
    const Case cases[] = {
        {"wrong key", u"TSU", u"pw"}, {"no key", u"", u"pw"}, {"wrong password", u"TST", u"px"}};
    for (const Case& c : cases)
    {
        // Key and account are set before the upload starts, since the request is built from them.
        SetKey(c.key);
        SetAccount(u"kiv", c.password, u"kiv@example.org");
        Finish(PLAY_MODE_TIMED, 0, {LevelTime(0, 0, 1.0f), LevelTime(0, 0, 2.0f), LevelTime(0, 0, 3.0f)});
        m_pClient->ResetState();
        m_menus.SubmitScores();
        m_menus.RunSteps();
        EXPECT_EQ(m_menus.Page(), MENU_PAGE_SCORE_REFUSED) << c.name;
        EXPECT_EQ(Record(PLAY_MODE_TIMED, 0).m_bSent, 0) << c.name;
        EXPECT_EQ(m_pClient->QueuedCount(), 0u) << c.name << ": the refused request is dropped";
        EXPECT_TRUE(m_pClient->HasUnsentScores()) << c.name << ": and queued again by the next upload";
    }
    // Checked once after the loop, this covers all the cases: no refused score was written.
    EXPECT_EQ(service.Scores(), "");
}

// The sample's external settings, as the build packed them, name the score server on the loopback
// address with the key it is started with; a score sent with them is accepted.
TEST_F(ScoringServiceTest, TheSampleSettingsFitTheScoreServer)
{
    const std::string external =
        std::string(TEST_BINARY_DIR) + "/game/Data_full_Win32/Vantermoorlock_external_Win32.pak";
    // The archive is made by a separate build step, so its absence skips the test instead of
    // failing it.
    if (!std::filesystem::exists(external))
        GTEST_SKIP() << "the sample data is not built";
    // The order matters: the finder is set before the archive is opened, and the settings are read
    // only after the param has loaded, which the asserts make sure of.
    m_world.m_pPrivate->m_pfnPackerFinder = FindPackerEntry;
    ASSERT_EQ(m_world.OpenExternalArchive(Utf8ToUtf16(external.c_str()).c_str()), RESULT_OK);
    ASSERT_EQ(m_world.LoadExternalParam_FromPacker(EXTERNAL_SETTINGS_DESKTOP), RESULT_OK);
    ReadWebScoringSettings(m_world.m_pParamExternal, m_pData);
    // This copy keeps the packed address, whose path is needed again after the client is pointed
    // at another port.
    const std::string server = Utf16ToUtf8(m_pData->m_szScoreServer);
    EXPECT_EQ(server, "http://127.0.0.1:8765/scores");
    // Searching backwards from position 0 can match only at the start, so 0 means the text begins
    // with this prefix.
    EXPECT_EQ(Utf16ToUtf8(m_pData->m_szMainWebSite).rfind("https://", 0), 0u);
    EXPECT_EQ(m_pData->m_nNormalModeVersion, 1);
    EXPECT_EQ(m_pData->m_nTimedModeVersion, 1);

    // The same service on a free port.
    ScoreServerProcess service(Utf16ToUtf8(m_pData->m_szScoreKey), m_home.Path());
    ASSERT_TRUE(service.Running());
    // Everything from the last slash on is kept, here "/scores", so the path under test is still
    // the one from the settings.
    SetServer(service.Url(server.substr(server.rfind('/'))));
    m_menus.StartAccount();
    m_menus.RunSteps();
    ASSERT_EQ(m_menus.Page(), MENU_PAGE_USER_ACCEPTED_1);
    Finish(PLAY_MODE_NORMAL, 0, {LevelTime(0, 0, 1.0f), LevelTime(0, 0, 2.0f), LevelTime(0, 0, 3.0f)});
    m_pClient->ResetState();
    m_menus.SubmitScores();
    m_menus.RunSteps();
    EXPECT_EQ(m_menus.Page(), MENU_PAGE_SCORES_SENT);
    // The account request leaves no line in the list, so the one line is the score.
    EXPECT_EQ(ScoreLines(service.Scores()).size(), 1u);
}
