/*
 * Starts a program with posix_spawnp and follows it with waitpid. Start prepares the environment,
 * the arguments and the redirected streams; Running then asks the system, without blocking,
 * whether the child has ended, and Wait repeats that question until a time limit. The status is
 * collected once and kept, so Exited, ExitCode and Signalled tell of an end only after Running or
 * Wait has noticed it. Once the child is collected its process number may be given to another
 * process, so no signal is sent after that.
 */
#include "tests/support/child_process.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace
{
// The name must be followed directly by '=' to match: "PATH" matches "PATH=/bin" but not
// "PATHS=/bin".
bool NameIn(const std::string& entry, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (entry.compare(0, name.size(), name) == 0 && entry.size() > name.size() &&
            entry[name.size()] == '=')
            return true;
    return false;
}
} // namespace

bool WaitFor(int milliseconds, const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        // The condition comes before the clock, so it is tried at least once even with a time of
        // zero, and once more after the last sleep.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

CChildProcess::~CChildProcess()
{
    if (m_nPid > 0 && !m_bEnded)
    {
        kill(m_nPid, SIGKILL);
        // The killed child still has to be waited for, or it would stay in the process table as a
        // zombie until this process ends.
        waitpid(m_nPid, &m_nStatus, 0);
    }
}

bool CChildProcess::Start(const std::vector<std::string>& argv, const std::string& folder,
                          const std::vector<std::string>& set, const std::vector<std::string>& unset,
                          const std::string& errorFile, const std::string& outputFile)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!NameIn(*entry, unset) && !NameIn(*entry, set))
            environment.push_back(*entry);
    for (const std::string& entry : set)
        environment.push_back(entry);
    // These arrays hold pointers into the strings of environment and argCopy, so they are filled
    // once those vectors have stopped growing; a later push_back could move the strings. Each
    // array ends with a null pointer, as the call requires. argv must hold at least the program's
    // name, which becomes args[0].
    std::vector<char*> envp, args;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (std::string& arg : argCopy)
        args.push_back(arg.data());
    args.push_back(nullptr);

    // The actions run in the child in the order they are added. The folder change comes first, so
    // relative names of the error and output files are taken from the new folder. Input from
    // /dev/null gives end of file at once instead of waiting on the terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int result = posix_spawnp(&m_nPid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    m_bEnded = false;
    // posix_spawnp returns an error number itself, with zero for success.
    return result == 0;
}

bool CChildProcess::Running()
{
    if (m_nPid <= 0 || m_bEnded)
        return false;
    // With WNOHANG the call returns 0 while the child still runs and its process number once it
    // has ended. That second answer comes a single time, so it is remembered in m_bEnded.
    if (waitpid(m_nPid, &m_nStatus, WNOHANG) == m_nPid)
        m_bEnded = true;
    return !m_bEnded;
}

bool CChildProcess::Wait(int milliseconds)
{
    return WaitFor(milliseconds, [this] { return !Running(); });
}

void CChildProcess::Signal(int signal) const
{
    // The check of the number matters before Start as well: kill with process number 0 would
    // signal this process's whole group.
    if (m_nPid > 0 && !m_bEnded)
        kill(m_nPid, signal);
}

bool CChildProcess::Exited() const
{
    return m_bEnded && WIFEXITED(m_nStatus);
}

int CChildProcess::ExitCode() const
{
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one; it stands for a
    // child still running or ended by a signal.
    return Exited() ? WEXITSTATUS(m_nStatus) : -1;
}

bool CChildProcess::Signalled() const
{
    return m_bEnded && WIFSIGNALED(m_nStatus);
}

double CChildProcess::ProcessorSeconds() const
{
    std::ifstream stat("/proc/" + std::to_string(m_nPid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which ends with the last ')'.
    const size_t end = line.rfind(')');
    if (end == std::string::npos || end + 2 > line.size())
        return -1.0;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // The first field after the name is number 3, the process state. Fields 14 and 15 are user and
    // system time in clock ticks: 150 and 50 ticks at 100 a second give 2.0 seconds.
    for (int index = 3; fields >> field; ++index)
    {
        if (index == 14)
            user = std::stoull(field);
        else if (index == 15)
        {
            system = std::stoull(field);
            return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1.0;
}
