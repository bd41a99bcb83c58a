// Serves fuzzed bytes as the whole HTTP answer (status line, headers, body) of a server on 127.0.0.1 to
// the score client: the request goes through the HTTP client and the Internet layer, and the body that
// reaches the client's callback is read as the answer to the account request (first byte even) or to a
// queued score (odd). Every request, redirects to any host included, goes to the same server as a
// proxy, so nothing leaves the machine. Checks: the callback gets at most one block, and one exactly
// when the request succeeds (a transfer that did not end whole fails it); the account is
// marked registered only by an answer of "1" or "2"; a score answer always takes the queued score off.
#include "core/world_private.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "game/online/web_scoring.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "network/network_engine_os.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace
{
// A server thread that answers every connection with the current bytes, then closes it.
class CAnswerServer
{
public:
    CAnswerServer()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        Check(m_listener >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        Check(bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
              listen(m_listener, 16) == 0);
        m_nPort = ntohs(address.sin_port);
        std::thread([this] { Run(); }).detach();
    }

    void SetAnswer(const uint8_t* data, size_t size)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer.assign(reinterpret_cast<const char*>(data), size);
    }
    uint16_t Port() const { return m_nPort; }

private:
    static bool WaitReadable(int fd, int milliseconds)
    {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, milliseconds) > 0;
    }

    void Run()
    {
        for (;;)
        {
            const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            Serve(client);
            close(client);
        }
    }

    void Serve(int client)
    {
        // The whole request first, so that closing sends no reset over the answer.
        std::string head;
        char chunk[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 &&
               WaitReadable(client, 2000))
        {
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            head.append(chunk, static_cast<size_t>(n));
        }
        std::string answer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            answer = m_answer;
        }
        for (size_t sent = 0; sent < answer.size();)
        {
            const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    int m_listener = -1;
    uint16_t m_nPort = 0;
    std::mutex m_mutex;
    std::string m_answer;
};

struct AnswerSeen
{
    uint32_t m_nCalls = 0;
    std::string m_bytes;
};
AnswerSeen g_seen;

ResultCode RecordAnswer(const BYTE* answer, uint32_t byteCount, void* userValue)
{
    ++g_seen.m_nCalls;
    g_seen.m_bytes.assign(reinterpret_cast<const char*>(answer), byteCount);
    return CWebScoring::OnHttpAnswer(answer, byteCount, userValue);
}

struct FuzzClient
{
    FuzzClient() : m_world(FuzzGameWorld()), m_engine(m_world), m_scoring(m_world)
    {
        const std::string proxy = "http://127.0.0.1:" + std::to_string(m_server.Port());
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            setenv(name, proxy.c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
        // No save folder: an accepted score writes no profile file.
        static_cast<CHiddenObjectsWorld*>(m_world->m_pWorld)->m_szAppName[0] = 0;
        Check(m_engine.Load(nullptr) == RESULT_OK);
        m_pClient = m_engine.CreateClientHTTP(&RecordAnswer, &m_scoring);
        Check(m_pClient != nullptr);
        const std::string url = "http://scores.invalid/score.php?action=user";
        m_url.assign(url.begin(), url.end());
    }

    CAnswerServer m_server;
    CWorldPrivate* m_world;
    CNetworkEngineOS m_engine;
    CWebScoring m_scoring;
    CNetworkClientHTTP* m_pClient = nullptr;
    std::u16string m_url;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static FuzzClient* fuzz = new FuzzClient();
    CWebScoring& scoring = fuzz->m_scoring;
    HiddenObjectsGameData* game = static_cast<CHiddenObjectsWorld*>(fuzz->m_world->m_pWorld)->GameData();
    game->m_bRegistered = 0;
    const bool user = data[0] % 2 == 0;
    scoring.m_nRequest = user ? SCORE_REQUEST_USER : SCORE_REQUEST_SCORE;
    if (!user)
    {
        auto* queued = new ScoreRequest();
        queued->m_nSlot = static_cast<uint8_t>(data[0] / 2 % 3);
        queued->m_nMode = static_cast<uint8_t>(data[0] / 6 % 2);
        Check(scoring.m_listScores.AddTail(queued) == RESULT_OK);
    }
    fuzz->m_server.SetAnswer(data + 1, size - 1);
    g_seen = AnswerSeen();
    const ResultCode result = fuzz->m_pClient->Request(fuzz->m_url.c_str());

    // An answer is handed on exactly when the request succeeds.
    Check(g_seen.m_nCalls <= 1 && g_seen.m_bytes.size() <= HTTP_ANSWER_SIZE);
    Check((g_seen.m_nCalls == 1) == (result == RESULT_OK));
    const bool accepted = g_seen.m_nCalls == 1 && (g_seen.m_bytes == "1" || g_seen.m_bytes == "2");
    Check(game->m_bRegistered == (user && accepted ? 1 : 0));
    if (!user)
    {
        Check(g_seen.m_nCalls == 0 || scoring.QueuedCount() == 0);
        scoring.PopHead(nullptr, nullptr);
    }
    return 0;
}
