/*
 * Keeps launches in one file-wide list, because the launcher callback is given no capture object.
 */
#include "tests/game/launch_capture.h"

namespace
{
std::vector<std::vector<std::string>> g_launches;

int CaptureLaunch(const char* const* argv)
{
    std::vector<std::string> args;
    // The list of arguments ends at a null pointer; each is copied into a string.
    for (; *argv != nullptr; ++argv)
        args.push_back(*argv);
    g_launches.push_back(args);
    return 0;
}
} // namespace

CLaunchCapture::CLaunchCapture()
{
    g_launches.clear();
    m_previous = SetShellLauncher(CaptureLaunch);
}

CLaunchCapture::~CLaunchCapture()
{
    SetShellLauncher(m_previous);
}

const std::vector<std::vector<std::string>>& CLaunchCapture::Launches() const
{
    return g_launches;
}
