#include "platform/win32/utf16.h"
#include "tests/game/online/scoring_world.h"
#include "tests/support/http_test_server.h"
#include "tests/support/internet_default_timeout.h"

#include <cfloat>
#include <cmath>

namespace
{
class ScoringClientTest : public ScoringWorldTest
{
};

const std::vector<PlayTime> THREE_LEVELS = {LevelTime(0, 1, 450.0f), LevelTime(1, 2, 29.9f),
                                            LevelTime(0, 0, 0.0f)};
} // namespace

TEST_F(ScoringClientTest, ScoreRequestOfAFinishedTimedGame)
{
    SetServer(u"http://scores.example/s");
    Finish(PLAY_MODE_TIMED, 1, THREE_LEVELS);
    // 1 min 450 ticks sends 510: the ticks are added as they are.
    EXPECT_EQ(m_pClient->BuildScoreRequest(1, PLAY_MODE_TIMED),
              u"http://scores.example/s?action=set_score&login=kiv&password=pw&plateforme=WIN32&jeu=Pinewood"
              u"&version=7&score1=510&score2=3749&score3=0&mode1=timeattack&mode2=timeattack&mode3=timeattack"
              u"&date=2026-03-07_090501&crc=258455ac6fb47063723a65a8264124f5");

    // A time of none and damaged ticks send defined numbers; the normal mode says story.
    const float nan = std::nanf("");
    Finish(PLAY_MODE_NORMAL, 2,
           {PlayTime{FLT_MAX, 0xFF, 0xFF}, LevelTime(0, 0, nan), LevelTime(0, 0, 5.0e9f)});
    ProfileData& record = Record(PLAY_MODE_NORMAL, 2);
    record.m_nYear = 1999;
    record.m_nMonth = 12;
    record.m_nDay = 31;
    record.m_nHour = 23;
    record.m_nMinute = 59;
    record.m_nSecond = 59;
    EXPECT_EQ(m_pClient->BuildScoreRequest(2, PLAY_MODE_NORMAL),
              u"http://scores.example/s?action=set_score&login=kiv&password=pw&plateforme=WIN32&jeu=Pinewood"
              u"&version=3&score1=0&score2=0&score3=2147483647&mode1=story&mode2=story&mode3=story"
              u"&date=1999-12-31_235959&crc=32cbf77b6600c749f97b18e0db880d22");

    // Ticks are cut toward zero and added as they are, also past a minute or below 0.
    Finish(PLAY_MODE_NORMAL, 0, {LevelTime(0, 0, 2500.7f), LevelTime(0, 0, -3.9f), LevelTime(255, 59, 0.0f)});
    EXPECT_NE(
        m_pClient->BuildScoreRequest(0, PLAY_MODE_NORMAL).find(u"&score1=2500&score2=-3&score3=921540&"),
        std::u16string::npos);
}

TEST_F(ScoringClientTest, OnlyFinishedUnsentGamesOfTheScoredModesAreQueued)
{
    EXPECT_FALSE(m_pClient->HasUnsentScores());
    Finish(PLAY_MODE_BONUS, 0, THREE_LEVELS);
    EXPECT_FALSE(m_pClient->HasUnsentScores()) << "bonus replays have no score";
    Finish(PLAY_MODE_TIMED, 2, THREE_LEVELS);
    Finish(PLAY_MODE_NORMAL, 1, THREE_LEVELS);
    Finish(PLAY_MODE_NORMAL, 0, THREE_LEVELS);
    Record(PLAY_MODE_NORMAL, 0).m_bSent = 1;
    EXPECT_TRUE(m_pClient->HasUnsentScores());

    m_pClient->QueueScores(255, 255);
    ASSERT_EQ(m_pClient->QueuedCount(), 2u);
    uint8_t slot = 9;
    uint8_t mode = 9;
    m_pClient->PopHead(&slot, &mode);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(mode, PLAY_MODE_NORMAL);
    m_pClient->PopHead(&slot, nullptr);
    EXPECT_EQ(slot, 2);
    m_pClient->PopHead(&slot, &mode);
    EXPECT_EQ(slot, 2) << "an empty queue changes nothing";

    Record(PLAY_MODE_NORMAL, 1).m_bSent = 1;
    Record(PLAY_MODE_TIMED, 2).m_bSent = 1;
    EXPECT_FALSE(m_pClient->HasUnsentScores());
}

// Each answer as the service sends it over HTTP, and what it leaves.
TEST_F(ScoringClientTest, AnswersMoveTheMenusAndMarkTheRecords)
{
    std::string body;
    HttpTestServer server([&](const HttpTestServer::Request&) { return HttpAnswer(200, body); });
    SetServer(server.Url("/s"));
    struct Case
    {
        const char* answer;
        bool score;      // else an account request
        uint32_t queued; // records queued before the answer
        uint32_t page;
        uint8_t registered;
        uint8_t firstSent;
        uint32_t left;    // requests queued after it
        uint32_t submits; // new uploads started
    };
    std::vector<Case> cases = {
        {"1", false, 0, MENU_PAGE_USER_ACCEPTED_1, 1, 0, 0, 0},
        {"2", false, 0, MENU_PAGE_USER_ACCEPTED_2, 1, 0, 0, 0},
        {"-1", false, 0, MENU_PAGE_LOGIN_REFUSED, 0, 0, 0, 0},
        {"-2", false, 0, MENU_PAGE_EMAIL_REFUSED, 0, 0, 0, 0},
        {"12", false, 0, MENU_PAGE_CONNECTION_ERROR, 0, 0, 0, 0},
        {"1\n", false, 0, MENU_PAGE_CONNECTION_ERROR, 0, 0, 0, 0},
        {"", false, 0, MENU_PAGE_CONNECTION_ERROR, 0, 0, 0, 0},
        {"1", true, 1, MENU_PAGE_SCORES_SENT, 0, 1, 0, 0},
        {"2", true, 1, MENU_PAGE_SCORES_SENT, 0, 1, 0, 0},
        // The next one is queued anew and the sending page comes back.
        {"1", true, 2, MENU_PAGE_SENDING_SCORES, 0, 1, 1, 1},
        {"-1", true, 2, MENU_PAGE_SCORE_REFUSED, 0, 0, 1, 0},
        {"-2", true, 1, MENU_PAGE_SCORE_REFUSED, 0, 0, 0, 0},
        {"-3", true, 2, MENU_PAGE_SCORE_REFUSED, 0, 0, 1, 0},
        {"-4", true, 2, MENU_PAGE_CONNECTION_ERROR, 0, 0, 1, 0},
        {"ok", true, 1, MENU_PAGE_CONNECTION_ERROR, 0, 0, 0, 0},
        {"1 ", true, 1, MENU_PAGE_CONNECTION_ERROR, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::string label = std::string(c.score ? "score " : "user ") + c.answer;
        m_pData->m_bRegistered = 0;
        for (uint32_t slot = 0; slot < PROFILE_SLOT_COUNT; ++slot)
            Record(PLAY_MODE_NORMAL, slot) = ProfileData{};
        for (uint32_t i = 0; i < c.queued; ++i)
            Finish(PLAY_MODE_NORMAL, i, THREE_LEVELS);
        m_menus.m_aPages.clear();
        m_menus.m_nSubmits = 0;
        body = c.answer;
        if (c.score)
        {
            m_menus.SubmitScores();
            m_menus.m_nSubmits = 0;
        }
        else
            m_menus.StartAccount();
        // The waiting page's frame, then the one that sends and reads the answer.
        m_menus.Frame();
        m_menus.Frame();

        EXPECT_EQ(m_menus.Page(), c.page) << label;
        EXPECT_EQ(m_pData->m_bRegistered, c.registered) << label;
        EXPECT_EQ(m_menus.m_nSubmits, c.submits) << label;
        EXPECT_EQ(m_pClient->QueuedCount(), c.left) << label;
        EXPECT_EQ(m_pClient->m_nRequest, c.score ? (c.submits != 0 ? 0u : 2u) : 1u)
            << label << ": an answer leaves the request until the menus reset it";
        if (c.queued > 0)
        {
            EXPECT_EQ(Record(PLAY_MODE_NORMAL, 0).m_bSent, c.firstSent) << label;
            EXPECT_EQ(Record(PLAY_MODE_NORMAL, 1).m_bSent, 0) << label << ": only its own record";
        }
        m_pClient->ResetState();
    }
}

TEST_F(ScoringClientTest, FailedSendsKeepTheQueueAndNeverLogTheAddress)
{
    // One server never answers; the other's headers promise a body that never comes; the third's answers,
    // each with the body of an acceptance, end before they are whole.
    HttpTestServer silent(
        [](const HttpTestServer::Request&)
        {
            HttpTestServer::Reply reply;
            reply.hold = true;
            return reply;
        });
    HttpTestServer cut([](const HttpTestServer::Request&)
                       { return HttpBytes("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"); });
    HttpTestServer faulty([](const HttpTestServer::Request& request)
                          { return HttpFaultyAnswer(static_cast<HttpFault>(request.target[1] - '0')); });
    // Error pages and a reply that is no HTTP at all, each with the body of an acceptance.
    HttpTestServer errors(
        [](const HttpTestServer::Request& request)
        {
            const std::string path = request.target.substr(0, request.target.find('?'));
            if (path == "/garbage")
                return HttpBytes("1 not an answer\r\n\r\n1");
            return HttpAnswer(std::stoi(path.substr(1)), "1");
        });
    ClosedPort closed;
    DefaultInternetTimeout timeout(INTERNET_OPTION_RECEIVE_TIMEOUT, 500);
    // The client makes its requests in sessions opened after the time-out was set.
    SetAccount(u"kiv", u"hunter2", u"kiv@example.org");
    Finish(PLAY_MODE_NORMAL, 0, THREE_LEVELS);
    Finish(PLAY_MODE_TIMED, 0, THREE_LEVELS);

    // Each fails on the connection error page: no request is left in flight, nothing is lost.
    struct Case
    {
        std::string name;
        std::u16string server;
    };
    std::vector<Case> cases = {
        {"refused connection",
         u"http://127.0.0.1:" + Utf8ToUtf16(std::to_string(closed.Port()).c_str()) + u"/s"},
        {"time-out", silent.Url("/s")},
        // https is asked of a server that speaks plain HTTP: the handshake fails like a connection.
        {"https", u"https://127.0.0.1:" + Utf8ToUtf16(std::to_string(cut.Port()).c_str()) + u"/s"},
        {"status 500", errors.Url("/500")},
        {"status 401", errors.Url("/401")},
        {"status 404", errors.Url("/404")},
        {"status 302 without a location", errors.Url("/302")},
        {"status 101", errors.Url("/101")},
        {"garbage", errors.Url("/garbage")},
        {"no body after the headers", cut.Url("/s")},
    };
    for (const HttpFaultCase& fault : kHttpFaults)
        cases.push_back({fault.name, faulty.Url("/" + std::to_string(static_cast<int>(fault.fault)) + "/s")});
    for (const Case& c : cases)
    {
        SetServer(c.server);
        m_menus.m_aPages.clear();
        m_menus.SubmitScores();
        m_menus.RunSteps();
        EXPECT_EQ(m_menus.Page(), MENU_PAGE_CONNECTION_ERROR) << c.name;
        EXPECT_EQ(m_pClient->m_nRequest, SCORE_REQUEST_NONE) << c.name;
        EXPECT_EQ(m_pClient->QueuedCount(), 2u) << c.name << ": nothing lost";
        EXPECT_EQ(Record(PLAY_MODE_NORMAL, 0).m_bSent, 0) << c.name;
        m_pClient->ResetState();

        m_menus.m_aPages.clear();
        m_menus.StartAccount();
        m_menus.RunSteps();
        EXPECT_EQ(m_menus.Page(), MENU_PAGE_CONNECTION_ERROR) << c.name;
        EXPECT_EQ(m_pData->m_bRegistered, 0) << c.name;
        m_pClient->ResetState();
    }
    EXPECT_EQ(errors.Requests().size(), 12u) << "each error page was asked for once a send";
    EXPECT_GE(silent.Requests().size(), 2u);
    EXPECT_GE(cut.Requests().size(), 3u);
    EXPECT_EQ(faulty.Requests().size(), 2 * std::size(kHttpFaults));
    for (const LogCapture::Line& line : LogCapture::Lines())
    {
        const std::string text = Utf16ToUtf8(line.m_szLine);
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
        EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << text;
    }
}

namespace
{
// A client that opens every address and hands on nothing, as a transport whose read failed might.
class CUnansweringClient : public CNetworkClientHTTP
{
public:
    using CNetworkClientHTTP::CNetworkClientHTTP;
    ResultCode Request(const WCHAR*) override { return RESULT_OK; }
};
} // namespace

TEST_F(ScoringClientTest, RequestThatEndsWithoutAnAnswerIsAFailedSend)
{
    CUnansweringClient unanswering(m_world.m_pPrivate);
    CNetworkClientHTTP* client = m_pClient->m_pClientHTTP;
    m_pClient->m_pClientHTTP = &unanswering;
    Finish(PLAY_MODE_NORMAL, 0, THREE_LEVELS);

    m_menus.SubmitScores();
    m_menus.RunSteps();
    EXPECT_EQ(m_menus.Page(), MENU_PAGE_CONNECTION_ERROR);
    EXPECT_EQ(m_pClient->m_nRequest, SCORE_REQUEST_NONE);
    EXPECT_EQ(m_pClient->QueuedCount(), 1u);
    m_menus.StartAccount();
    m_menus.RunSteps();
    EXPECT_EQ(m_menus.Page(), MENU_PAGE_CONNECTION_ERROR);
    EXPECT_EQ(m_pClient->m_nRequest, SCORE_REQUEST_NONE);
    m_pClient->m_pClientHTTP = client;
}
