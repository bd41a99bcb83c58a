/*
 * Keeps the set of open internet handles, where a handle value is simply the address of its
 * object. One mutex guards the set, and closing an object goes through the set first.
 */
#include "platform/wininet/internet_handle.h"

#include <mutex>
#include <unordered_set>

namespace
{
std::mutex g_mutex;

std::unordered_set<CInternetHandle*>& OpenHandles()
{
    static std::unordered_set<CInternetHandle*> handles;
    return handles;
}
} // namespace

HINTERNET RegisterInternetHandle(CInternetHandle* handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    OpenHandles().insert(handle);
    return handle;
}

CInternetHandle* FindInternetHandle(HINTERNET handle, CInternetHandle::Kind kind)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The value is only compared as an address here; nothing behind it is read until it is found
    // in the set.
    auto it = OpenHandles().find(static_cast<CInternetHandle*>(handle));
    if (it == OpenHandles().end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if ((*it)->GetKind() != kind)
    {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return *it;
}

bool CloseInternetHandle(HINTERNET handle)
{
    CInternetHandle* found = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = OpenHandles().find(static_cast<CInternetHandle*>(handle));
        if (it == OpenHandles().end())
            return false;
        found = *it;
        // Taken out under the lock, so of two threads closing the same handle only one goes on to
        // delete it.
        OpenHandles().erase(it);
    }
    // Runs after the lock is released, as a destructor that used the table would otherwise block
    // on the same mutex.
    delete found;
    return true;
}

size_t CountOpenInternetHandles()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return OpenHandles().size();
}
