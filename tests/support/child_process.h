#pragma once
// A program run as a child process with its own environment and working folder, its error stream kept
// in a file; killed when the test leaves it running.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class CChildProcess
{
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // The environment is this process's with the names in unset removed and set ("NAME=value") added;
    // the error stream (and the output, when a file is named) go to files.
    bool Start(const std::vector<std::string>& argv, const std::string& folder,
               const std::vector<std::string>& set, const std::vector<std::string>& unset,
               const std::string& errorFile, const std::string& outputFile = std::string());
    // Waits up to the time given for the end; true when the child has ended (its status kept).
    bool Wait(int milliseconds);
    bool Running();
    void Signal(int signal) const;
    pid_t Pid() const { return m_nPid; }
    // Seconds of processor time (user and system, all threads) the running child has used so far, from
    // /proc; -1 when it cannot be read.
    double ProcessorSeconds() const;

    bool Exited() const;
    // The exit code as the program returned it (-1 comes back as 255).
    int ExitCode() const;
    bool Signalled() const;

private:
    pid_t m_nPid = 0;
    int m_nStatus = 0;
    bool m_bEnded = false;
};

// Polls the condition every 10 ms until it holds or the time is up.
bool WaitFor(int milliseconds, const std::function<bool()>& condition);
