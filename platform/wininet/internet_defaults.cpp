/*
 * Holds one shared set of internet settings behind a mutex, which both the reader and the two
 * setters take.
 */
#include "platform/wininet/internet_defaults.h"

#include <mutex>

namespace
{
std::mutex g_mutex;

InternetSettings& Defaults()
{
    static InternetSettings settings;
    return settings;
}
} // namespace

InternetSettings InternetDefaultSettings()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The copy is made before the lock is released, so later changes do not reach it.
    return Defaults();
}

void SetInternetDefaultTimeout(DWORD option, DWORD milliseconds)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Defaults().SetTimeout(option, milliseconds);
}

void SetInternetTrustedCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Defaults().m_szTrustedCaFile = path;
}
