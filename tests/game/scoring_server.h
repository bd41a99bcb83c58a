#pragma once
// The score server program started on a free port of 127.0.0.1 for one test, stopped with it.
#include <string>

#include <sys/types.h>

class ScoreServerProcess
{
public:
    // Starts tools/score_server with the key and a scores file in the folder.
    ScoreServerProcess(const std::string& key, const std::string& folder);
    ~ScoreServerProcess();
    ScoreServerProcess(const ScoreServerProcess&) = delete;
    ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

    bool Running() const { return m_port != 0; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::u16string Url(const std::string& path) const;
    // The scores file: one line of name=value pairs per accepted score.
    std::string Scores() const;

private:
    pid_t m_pid = -1;
    unsigned m_port = 0;
    std::string m_scoresPath;
};
