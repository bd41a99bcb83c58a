#pragma once
// The program's shell launches caught in place of started: while a capture lives, each launch's
// arguments are kept and nothing runs.
#include "platform/shell/shell_launch.h"

#include <string>
#include <vector>

class CLaunchCapture
{
public:
    // Installs the catching launcher with no launch kept.
    CLaunchCapture();
    // Puts back the launcher that was there before.
    ~CLaunchCapture();
    CLaunchCapture(const CLaunchCapture&) = delete;
    CLaunchCapture& operator=(const CLaunchCapture&) = delete;

    // The arguments of each launch since the capture began, oldest first.
    const std::vector<std::vector<std::string>>& Launches() const;

private:
    ShellLauncher m_previous = nullptr;
};
