/*
 * Checks the WinINet calls against small servers on the loopback address. The fixture opens one
 * session per test; Open starts a request on it and ReadAll reads the answer until a read succeeds
 * with 0 bytes. Most tests script a server's answers, send requests, and compare the body, the
 * error code from GetLastError and the requests that the server logged. Proxy variables, default
 * timeouts and the trusted authority file are process-wide, so the order in which they are set,
 * used and put back matters.
 */
#include "platform/wininet/wininet.h"

#include "platform/wininet/internet_defaults.h"
#include "tests/support/child_process.h"
#include "tests/support/http_test_server.h"
#include "tests/support/internet_default_timeout.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Sets the number of reads for a long body: 40000 bytes come as 16535 + 16535 + 6930, so three
// calls.
constexpr DWORD kAnswerBufferSize = 16535;

// The period of 251 does not divide the read sizes used here, so a lost or swapped piece shows up.
// The second read of 16535 bytes, for example, starts with value 220, not 0.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

class WinInetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keep every request on the loopback address even where a proxy is configured.
        setenv("no_proxy", "127.0.0.1", 1);
        m_session = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        ASSERT_NE(m_session, nullptr);
    }
    void TearDown() override
    {
        // Null when SetUp failed to open the session; TearDown runs even then.
        if (m_session != nullptr)
        {
            EXPECT_TRUE(InternetCloseHandle(m_session));
        }
    }

    HINTERNET Open(const std::u16string& url, const char16_t* headers = nullptr)
    {
        // A length of -1 says that the headers end with a zero. The reload flag asks for an answer
        // from the server, not from a cache.
        return InternetOpenUrlW(m_session, url.c_str(), headers, static_cast<DWORD>(-1), INTERNET_FLAG_RELOAD,
                                0);
    }

    void SetTimeout(DWORD option, DWORD milliseconds)
    {
        // A failed ASSERT leaves this helper only; the test goes on with the old timeout.
        ASSERT_TRUE(InternetSetOptionW(m_session, option, &milliseconds, sizeof(milliseconds)));
    }

    // Reads the body to its end in calls of the given size; counts the calls that gave bytes.
    static std::string ReadAll(HINTERNET request, DWORD chunk, int* calls = nullptr)
    {
        std::string body;
        std::string buffer(chunk, '\0');
        // Bounds the loop, so a read that gives bytes without end fails the comparison and does
        // not hang the test.
        for (int guard = 0; guard < 10000; ++guard)
        {
            // Set to a nonzero value first, so a call that does not write the count is not taken
            // for the end of the body.
            DWORD read = 12345;
            if (!InternetReadFile(request, buffer.data(), chunk, &read))
            {
                ADD_FAILURE() << "read failed with " << GetLastError();
                break;
            }
            // Success with 0 bytes is the sign for the end. This call is not counted, so an empty
            // body gives 0 calls.
            if (read == 0)
                break;
            EXPECT_LE(read, chunk);
            body.append(buffer.data(), read);
            if (calls != nullptr)
                ++*calls;
        }
        return body;
    }

    HINTERNET m_session = nullptr;
};

TEST_F(WinInetTest, ReadsBodiesOfEverySizeInOrder)
{
    // Declared before the server, whose handler refers to it, so it is destroyed after the server.
    const std::string large = Pattern(40000);
    HttpTestServer server(
        [&](const HttpTestServer::Request& request)
        {
            if (request.target == "/empty")
                return HttpAnswer(200, "");
            if (request.target == "/two")
                return HttpAnswer(200, "-1");
            if (request.target == "/chunked")
                return HttpBytes(
                    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n2\r\ncd\r\n0\r\n\r\n");
            // No length: the close ends the body.
            if (request.target == "/closed")
                return HttpBytes("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabcd");
            // Announces 4 bytes but sends 2 at first. The other two come through later, so a read
            // that returned at the first piece would give 2 calls in place of 1.
            if (request.target == "/split")
            {
                HttpTestServer::Reply reply = HttpAnswer(200, "ab");
                // 17 is the length of the text being replaced, digit included.
                reply.bytes.replace(reply.bytes.find("Content-Length: 2"), 17, "Content-Length: 4");
                reply.later = "cd";
                return reply;
            }
            return HttpAnswer(200, large);
        });
    struct Case
    {
        const char* path;
        std::string body;
        int calls;
    };
    // A read fills the whole buffer, also when the answer comes in pieces.
    const Case cases[] = {{"/empty", "", 0},      {"/two", "-1", 1},     {"/chunked", "abcd", 1},
                          {"/closed", "abcd", 1}, {"/split", "abcd", 1}, {"/large", large, 3}};
    // Each path is read with the large buffer, and both the body and the number of reads must
    // match.
    for (const Case& c : cases)
    {
        HINTERNET request = Open(server.Url(c.path));
        ASSERT_NE(request, nullptr) << c.path << ": " << GetLastError();
        int calls = 0;
        const std::string body = ReadAll(request, kAnswerBufferSize, &calls);
        // Compared with EXPECT_TRUE so that a failure prints the size and not 40000 bytes.
        EXPECT_TRUE(body == c.body) << c.path << ": " << body.size() << " bytes";
        EXPECT_EQ(calls, c.calls) << c.path;
        // The end stays the end.
        char byte = 0;
        // Starts at 1 so that the 0 below must have been written by the call.
        DWORD read = 1;
        EXPECT_TRUE(InternetReadFile(request, &byte, 1, &read));
        EXPECT_EQ(read, 0u);
        EXPECT_TRUE(InternetCloseHandle(request));
    }

    // Small reads split the same body at other places.
    HINTERNET request = Open(server.Url("/large"));
    ASSERT_NE(request, nullptr);
    // 40 reads of 1000 bytes must join to the same body.
    EXPECT_TRUE(ReadAll(request, 1000) == large);
    InternetCloseHandle(request);
}

TEST_F(WinInetTest, RequestCarriesAgentHeadersAndEncodedAddress)
{
    HttpTestServer server([](const HttpTestServer::Request&) { return HttpAnswer(200, "1"); });
    // Puts a space, an accented letter, an escape that is already there, a line break and a
    // Japanese character into one address.
    const std::u16string url = server.Url("/a b/caf") + u"\u00e9?login=x%41\r\nX-Injected: 1&n=\u65e5";
    // Extra headers are passed as one block, with a line break after each.
    HINTERNET request = Open(url, u"X-First: one\r\nX-Second: two\r\n");
    ASSERT_NE(request, nullptr) << GetLastError();
    EXPECT_EQ(ReadAll(request, kAnswerBufferSize), "1");
    InternetCloseHandle(request);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The space becomes %20 and the other characters their UTF-8 bytes, such as %C3%A9, while %41
    // stays and is not encoded twice. The line break turns into %0D%0A, so the text after it
    // remains part of the address.
    EXPECT_EQ(requests[0].target, "/a%20b/caf%C3%A9?login=x%41%0D%0AX-Injected:%201&n=%E6%97%A5");
    const std::string& head = requests[0].head;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(head.rfind("GET ", 0), 0u);
    EXPECT_NE(head.find("\r\nUser-Agent: WebForm 1\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nPragma: no-cache\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nX-First: one\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nX-Second: two\r\n"), std::string::npos);
    // Confirms from the header side that the line break in the address did not start a new header.
    EXPECT_EQ(head.find("\r\nX-Injected"), std::string::npos);
}

// An HTTP error is still an answer: the open succeeds, and the caller has to ask for the status.
TEST_F(WinInetTest, ErrorStatusStillOpensWithItsBody)
{
    HttpTestServer server([](const HttpTestServer::Request&) { return HttpAnswer(404, "missing"); });
    HINTERNET request = Open(server.Url("/nothing"));
    ASSERT_NE(request, nullptr) << GetLastError();
    DWORD status = 0;
    // Goes in as the size of the buffer and comes out as the size of the value.
    DWORD length = sizeof(status);
    ASSERT_TRUE(
        HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
    EXPECT_EQ(status, 404u);
    EXPECT_EQ(length, sizeof(DWORD));
    // Too small a buffer is told the size; other info levels are not kept.
    length = 2;
    // Two bytes cannot hold a DWORD, so the call fails and writes the needed size into length.
    EXPECT_FALSE(
        HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(length, sizeof(DWORD));
    length = sizeof(status);
    // The length is right again, so the failure must come from the query itself, which lacks the
    // number flag.
    EXPECT_FALSE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE, &status, &length, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_QUERY_REQUEST));
    // The queries, failed ones included, do not use up the body.
    EXPECT_EQ(ReadAll(request, kAnswerBufferSize), "missing");
    InternetCloseHandle(request);
}

TEST_F(WinInetTest, StatusLikeLinesWithEndlessDigitsStillGiveTheBody)
{
    // Lines that the transport hands over as they are: a first line and a header that start like a status
    // line, with a code too long for any number.
    const std::string digits(40, '9');
    // In the first case the odd line stands where the status line belongs; in the second it
    // follows a proper one as a header.
    for (const std::string& head :
         {"HTTP/x: " + digits + "\r\n", "HTTP/1.1 200 OK\r\nHTTP/x: " + digits + "\r\n"})
    {
        // The handler keeps its own copy of the text.
        HttpTestServer server(
            [head](const HttpTestServer::Request&)
            {
                HttpTestServer::Reply reply;
                reply.bytes = head + "Content-Length: 2\r\nConnection: close\r\n\r\nok";
                return reply;
            });
        HINTERNET request = Open(server.Url("/odd"));
        ASSERT_NE(request, nullptr) << head << GetLastError();
        EXPECT_EQ(ReadAll(request, kAnswerBufferSize), "ok") << head;
        InternetCloseHandle(request);
    }
}

TEST_F(WinInetTest, FollowsRedirectsAFewTimes)
{
    HttpTestServer server(
        [](const HttpTestServer::Request& request)
        {
            if (request.target == "/old")
                return HttpAnswer(302, "redirect body", "Location: /new\r\n");
            if (request.target == "/loop")
                return HttpAnswer(302, "", "Location: /loop\r\n");
            if (request.target == "/away")
                return HttpAnswer(301, "", "Location: ftp://127.0.0.1/file\r\n");
            return HttpAnswer(200, "moved");
        });

    HINTERNET request = Open(server.Url("/old"));
    ASSERT_NE(request, nullptr) << GetLastError();
    EXPECT_EQ(ReadAll(request, kAnswerBufferSize), "moved");
    InternetCloseHandle(request);
    // One request for the old address and one for the new; the body of the redirect itself is not
    // handed out.
    EXPECT_EQ(server.Requests().size(), 2u);

    // One path redirects to itself without end, the other to a scheme that is not HTTP. Both must
    // give null and the same error.
    for (const char* path : {"/loop", "/away"})
    {
        // The server's log grows through the whole test, so each path is measured from here.
        const size_t before = server.Requests().size();
        SetLastError(0);
        EXPECT_EQ(Open(server.Url(path)), nullptr) << path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_REDIRECT_FAILED)) << path;
        const size_t sent = server.Requests().size() - before;
        EXPECT_GE(sent, 1u);
        // Sets a ceiling on how many redirects may be followed before giving up.
        EXPECT_LE(sent, 10u) << path;
    }
}

TEST_F(WinInetTest, ServerThatNeverAnswersRunsIntoTheTimeout)
{
    HttpTestServer server(
        [](const HttpTestServer::Request&)
        {
            HttpTestServer::Reply reply;
            reply.hold = true;
            return reply;
        });
    // Takes the session as a parameter, so the same check serves a timeout set directly and one
    // taken from the defaults.
    auto expectTimeout = [&](HINTERNET session, const char* what)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(InternetOpenUrlW(session, server.Url("/slow").c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0),
                  nullptr)
            << what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT)) << what;
        // Five seconds is ten times the 500 ms set, with room for a slow machine, yet far below
        // the 60000 ms of the other default.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << what;
    };

    SetTimeout(INTERNET_OPTION_RECEIVE_TIMEOUT, 500);
    {
        // The defaults reach only sessions opened after they changed.
        DefaultInternetTimeout slow(INTERNET_OPTION_RECEIVE_TIMEOUT, 60000);
        // The session has its own 500 ms, so the default of 60000 ms in force here must not reach
        // it.
        expectTimeout(m_session, "set on the session");
    }
    // Has to come before InternetOpenW below, because a session takes the defaults when it is
    // opened.
    DefaultInternetTimeout quick(INTERNET_OPTION_RECEIVE_TIMEOUT, 500);
    HINTERNET later = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    ASSERT_NE(later, nullptr);
    expectTimeout(later, "default of a new session");
    EXPECT_TRUE(InternetCloseHandle(later));
}

// Every read hands over the bytes that came; the one after fails. A body that did not end whole never
// ends like a whole one, with TRUE and 0 bytes.
TEST_F(WinInetTest, TransferThatEndsInAnErrorFailsTheReadAfterItsBytes)
{
    // The handler refers to this variable, so one server can serve all cases: the loop changes it
    // before each request.
    HttpFault fault = HttpFault::CUT_SHORT;
    HttpTestServer server([&](const HttpTestServer::Request&) { return HttpFaultyAnswer(fault); });
    // Keeps the case of the silent server short; it ends by this timeout.
    SetTimeout(INTERNET_OPTION_RECEIVE_TIMEOUT, 500);
    struct Case
    {
        HttpFault fault;
        std::string body;
        DWORD error;
    };
    const Case cases[] = {
        {HttpFault::CUT_SHORT, "1", ERROR_INTERNET_CONNECTION_ABORTED},
        {HttpFault::BROKEN_CHUNK, "1", ERROR_INTERNET_CONNECTION_RESET},
        {HttpFault::CUT_CHUNK, "1", ERROR_INTERNET_CONNECTION_ABORTED},
        {HttpFault::RESET, "1", ERROR_INTERNET_CONNECTION_RESET},
        {HttpFault::SILENT, "", ERROR_INTERNET_TIMEOUT},
    };
    for (const Case& c : cases)
    {
        fault = c.fault;
        // The table of names is indexed by the enum value.
        const char* name = kHttpFaults[static_cast<int>(c.fault)].name;
        HINTERNET request = Open(server.Url("/faulty"));
        ASSERT_NE(request, nullptr) << name << ": " << GetLastError();
        char buffer[200];
        std::string body;
        DWORD read = 0;
        BOOL ok = TRUE;
        // Stops at the first failed read; ten tries are plenty for a body of at most one byte.
        for (int i = 0; i < 10 && ok; ++i)
        {
            ok = InternetReadFile(request, buffer, sizeof(buffer), &read);
            // A failed read adds nothing, whatever the count says.
            body.append(buffer, ok ? read : 0);
            // TRUE with 0 bytes would tell the caller that the body is complete, and a cut answer
            // would pass for a whole one.
            ASSERT_TRUE(!ok || read > 0) << name << ": a body that is not whole ends like a whole one";
        }
        EXPECT_FALSE(ok) << name;
        EXPECT_EQ(GetLastError(), c.error) << name;
        EXPECT_EQ(body, c.body) << name;
        // The failure stays.
        EXPECT_FALSE(InternetReadFile(request, buffer, sizeof(buffer), &read)) << name;
        // The count is cleared on failure too, so a caller that looks only at it does not use old
        // bytes.
        EXPECT_EQ(read, 0u) << name;
        EXPECT_TRUE(InternetCloseHandle(request));
    }
}

TEST_F(WinInetTest, UnreachableAddressesFail)
{
    HttpTestServer server([](const HttpTestServer::Request&) { return HttpAnswer(200, "1"); });
    // Supplies a port on which a connection is refused.
    ClosedPort closed;
    const std::string port = std::to_string(server.Port());
    struct Case
    {
        std::string url;
        DWORD error;
    };
    // Cases with a wrong scheme use the port of the running server, so a request sent in spite of
    // the scheme would show in its log.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed.Port()) + "/", ERROR_INTERNET_CANNOT_CONNECT},
        {"ftp://127.0.0.1:" + port + "/", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"file:///etc/hostname", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"127.0.0.1:" + port + "/", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        // TLS is spoken to a server that answers in plain text.
        {"https://127.0.0.1:" + port + "/", ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
    };
    for (const Case& c : cases)
    {
        // Cleared so that the error of the case before cannot satisfy this one.
        SetLastError(0);
        // Widening byte by byte is enough because these addresses are plain ASCII.
        const std::u16string url(c.url.begin(), c.url.end());
        EXPECT_EQ(Open(url), nullptr) << c.url;
        EXPECT_EQ(GetLastError(), c.error) << c.url;
    }
    // Nothing but the https attempt may reach the server: whether it does depends on the machine's
    // certificate store, which TLS loads before it connects.
    EXPECT_LE(server.Requests().size(), 1u);
}

// The proxy points to a port where nobody listens, so a request succeeds only if it goes around
// the proxy.
TEST_F(WinInetTest, AccessTypeChoosesTheProxy)
{
    HttpTestServer server([](const HttpTestServer::Request&) { return HttpAnswer(200, "direct"); });
    ClosedPort proxy;
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    // Set after SetUp opened the session and still expected to count, so the environment must be
    // consulted later than the open.
    setenv("http_proxy", proxyUrl.c_str(), 1);
    // SetUp excluded the loopback address from proxying; without this line the proxy would be
    // skipped. The next test's SetUp sets it again.
    unsetenv("no_proxy");

    SetLastError(0);
    EXPECT_EQ(Open(server.Url("/")), nullptr);
    // The server itself is up, so this error can come only from the attempt to reach the proxy.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));

    HINTERNET direct = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(direct, nullptr);
    HINTERNET request =
        InternetOpenUrlW(direct, server.Url("/").c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    // Removed before the assertion, so a failure here does not leave the proxy set for later
    // tests.
    unsetenv("http_proxy");
    ASSERT_NE(request, nullptr) << GetLastError();
    EXPECT_EQ(ReadAll(request, kAnswerBufferSize), "direct");
    InternetCloseHandle(request);
    InternetCloseHandle(direct);
    // The proxied attempt did not reach the server; the direct one did.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WinInetTest, RefusesBadHandlesAndArguments)
{
    char buffer[4];
    // Nonzero, to show that a refused read still sets the count to 0.
    DWORD read = 7;
    EXPECT_FALSE(InternetReadFile(nullptr, buffer, sizeof(buffer), &read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(read, 0u);
    // A session is a valid handle but not a request, so it gets a different error from a null one.
    EXPECT_FALSE(InternetReadFile(m_session, buffer, sizeof(buffer), &read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
    EXPECT_EQ(InternetOpenUrlW(nullptr, u"http://127.0.0.1/", nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    EXPECT_EQ(InternetOpenW(u"x", 2, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(InternetOpenW(u"x", INTERNET_OPEN_TYPE_PROXY, nullptr, nullptr, 0), nullptr);
    // Asynchronous sessions are refused at the open, so callers can rely on each call finishing
    // before it returns.
    EXPECT_EQ(InternetOpenW(u"x", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC),
              nullptr);

    // A session and the defaults (null handle) refuse the same options.
    for (HINTERNET target : {m_session, static_cast<HINTERNET>(nullptr)})
    {
        DWORD zero = 0;
        // A timeout of zero is refused as a value, not taken as no limit.
        EXPECT_FALSE(InternetSetOptionW(target, INTERNET_OPTION_RECEIVE_TIMEOUT, &zero, sizeof(zero)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_FALSE(InternetSetOptionW(target, INTERNET_OPTION_CONNECT_TIMEOUT, &zero, sizeof(zero)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        // Value and length are both wrong here, and the length error is the one reported, so the
        // length is checked first.
        EXPECT_FALSE(InternetSetOptionW(target, INTERNET_OPTION_CONNECT_TIMEOUT, &zero, 2));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_BAD_OPTION_LENGTH));
        EXPECT_FALSE(InternetSetOptionW(target, 9999, &zero, sizeof(zero)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_OPTION));
    }
    // A handle that is not a session is no stand-in for the defaults.
    HINTERNET closed = InternetOpenW(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(InternetCloseHandle(closed));
    DWORD second = 1000;
    // The handle is not null but no longer open. It must fail and not change the defaults, which
    // belong to null alone.
    EXPECT_FALSE(InternetSetOptionW(closed, INTERNET_OPTION_CONNECT_TIMEOUT, &second, sizeof(second)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HINTERNET other = InternetOpenW(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(InternetCloseHandle(other));
    // Closing twice is reported as an error, so a handle must have one owner that closes it.
    EXPECT_FALSE(InternetCloseHandle(other));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A free port of 127.0.0.1 for a server started after, and whether something accepts on it.
int FreePort()
{
    // The port is left at 0 in the address, which lets the system pick a free one; getsockname
    // then reads which it was.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    // Closed before the return so that the server can bind the port.
    close(fd);
    // 0 means failure, as it is no port to connect to; the value is converted from network byte
    // order.
    return bound ? ntohs(address.sin_port) : 0;
}

// Opens a connection and drops it at once, so the server must put up with a client that sends
// nothing.
bool Accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

TEST_F(WinInetTest, HttpsRoundTripWithTheLocalServersAuthorityTrusted)
{
    // A local TLS server with a certificate made for 127.0.0.1, serving the files of its folder.
    TempDir dir;
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                dir.File("key.pem") + "' -out '" + dir.File("cert.pem") + "' 2>/dev/null";
    // A machine without a suitable openssl skips the test and does not fail it.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "openssl cannot make the test certificate";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server starts.
    std::ofstream(dir.File("answer.txt")) << "1";
    const int port = FreePort();
    ASSERT_NE(port, 0);
    CChildProcess server;
    // With -WWW the server reads files relative to its working folder, so it is started in the
    // temporary one, where answer.txt lies.
    ASSERT_TRUE(server.Start({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port),
                              "-cert", dir.File("cert.pem"), "-key", dir.File("key.pem"), "-WWW"},
                             dir.Path(), {}, {}, dir.File("server.err")));
    // The process needs time before it listens; without the wait the first request could fail for
    // want of a connection and say nothing about the certificate.
    ASSERT_TRUE(WaitFor(5000, [port] { return Accepts(port); }));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/answer.txt";
    const std::u16string address(url.begin(), url.end());

    // The system's authorities do not know the test's: the request is refused.
    HINTERNET refused = Open(address);
    // Not fatal, so the second half still runs, and an unexpected handle is closed.
    EXPECT_EQ(refused, nullptr);
    if (refused != nullptr)
        InternetCloseHandle(refused);

    // Sessions opened while the test's authority is trusted read the answer.
    SetInternetTrustedCaFile(dir.File("cert.pem"));
    // Opened between the two settings of the authority file and used after both, so the session
    // must keep the file that was in force at its opening.
    HINTERNET session = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    SetInternetTrustedCaFile("");
    ASSERT_NE(session, nullptr);
    HINTERNET request = InternetOpenUrlW(session, address.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    ASSERT_NE(request, nullptr) << GetLastError();
    EXPECT_EQ(ReadAll(request, 64), "1");
    EXPECT_TRUE(InternetCloseHandle(request));
    EXPECT_TRUE(InternetCloseHandle(session));
    server.Signal(SIGTERM);
    // Waits for the process to end, so it is gone before the temporary folder is.
    EXPECT_TRUE(server.Wait(5000));
}
} // namespace
