#include "tests/game/scoring_server.h"

#include "platform/win32/utf16.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace
{
// The server ends by itself after this, whatever happens to the test: longer than a test may run (a
// play-through on a loaded machine outlived a shorter one and met a closed port).
const char* const LIFETIME_SECONDS = "600";
constexpr int START_TIMEOUT_MS = 10000;
} // namespace

ScoreServerProcess::ScoreServerProcess(const std::string& key, const std::string& folder)
    : m_scoresPath(folder + "/scores.txt")
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string program = std::string(TEST_BINARY_DIR) + "/tools/score_server";
    const char* argv[] = {program.c_str(), "--key", key.c_str(),  "--scores",       m_scoresPath.c_str(),
                          "--port",        "0",     "--lifetime", LIFETIME_SECONDS, nullptr};
    const int spawned =
        posix_spawn(&m_pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0)
    {
        m_pid = -1;
        close(fds[0]);
        return;
    }
    // The first line tells the address: "score_server listening on http://127.0.0.1:<port>/".
    std::string line;
    char c = 0;
    pollfd p{fds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, START_TIMEOUT_MS) > 0 &&
           read(fds[0], &c, 1) == 1)
        line += c;
    close(fds[0]);
    const size_t colon = line.rfind(':');
    if (colon != std::string::npos)
        std::sscanf(line.c_str() + colon + 1, "%u", &m_port);
}

ScoreServerProcess::~ScoreServerProcess()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

std::u16string ScoreServerProcess::Url(const std::string& path) const
{
    return Utf8ToUtf16(("http://127.0.0.1:" + std::to_string(m_port) + path).c_str());
}

std::string ScoreServerProcess::Scores() const
{
    std::ifstream in(m_scoresPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
