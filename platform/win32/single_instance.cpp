/*
 * Lets processes of one user find out that a window class is in use and ask its window to come
 * forward. ClaimClassInstance locks a file named after the class and binds a datagram socket
 * beside it; IsClassRunningElsewhere probes the lock, and SendInstanceRequest writes to the
 * socket. The holder acts on requests when ServeInstanceRequests is called, which passes them to
 * CarryOut. Both sides derive the names through PathsOf, so they meet only if they arrive at the
 * same folder and stem. Claims stay in g_listHeld until released or the process exits.
 */
#include "platform/win32/single_instance.h"

#include "platform/win32/sdl_window.h"
#include "platform/win32/user_state.h"
#include "platform/win32/utf16.h"
#include "platform/win32/window.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// One claimed class. It is copied freely and does not close its descriptors itself; Release does
// that, once per claim.
struct CHeldClass
{
    std::u16string m_szClassName;
    int m_nLock = -1;
    // Stays -1 when the socket could not be made or bound; the claim then holds without taking
    // requests.
    int m_nSocket = -1;
    std::string m_szLockPath;
    std::string m_szSocketPath;
};

void Release(const CHeldClass& held)
{
    if (held.m_nSocket >= 0)
    {
        close(held.m_nSocket);
        unlink(held.m_szSocketPath.c_str());
    }
    // Removed while still locked: a process that opened the old file checks
    // that its lock is on the file the path names.
    unlink(held.m_szLockPath.c_str());
    // Closing the descriptor is what gives up the lock.
    close(held.m_nLock);
}

// Classes still held when the process ends leave no files behind.
struct CHeldList
{
    std::vector<CHeldClass> m_list;
    ~CHeldList()
    {
        for (const CHeldClass& held : m_list)
            Release(held);
    }
};

CHeldList g_held;
// Bound to the list inside g_held, so it has to be defined after it.
std::vector<CHeldClass>& g_listHeld = g_held.m_list;

// The whole file, for the lock of an open file description: a probe of it takes no lock of its own,
// so that probes and claims at the same moment never see each other as a holder.
struct flock WholeFile(short type)
{
    struct flock range = {};
    // Start and length stay 0, which means from the beginning to the end however long the file is.
    // l_pid stays 0 too, as the F_OFD commands demand.
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

// The class's lock, on the file that its path names now; -1 when another
// process holds it.
int TakeLock(const std::string& path)
{
    // Between open and lock, the former holder may remove the file. The lock would then be on a
    // file without a name, while another process could create and lock a new one at the same path;
    // another round opens the new file.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would
        // keep the lock alive after this process ends.
        const int lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock < 0)
            return -1;
        struct flock range = WholeFile(F_WRLCK);
        if (fcntl(lock, F_OFD_SETLK, &range) != 0)
        {
            close(lock);
            return -1;
        }
        struct stat held = {}, named = {};
        // Device and inode together identify a file, so equal pairs mean that the path still names
        // the locked one.
        if (fstat(lock, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            return lock;
        close(lock);
    }
    return -1;
}

bool IsPrivateFolder(const std::string& path)
{
    struct stat info = {};
    // lstat does not follow a symbolic link, so a link fails the folder test. The mask refuses any
    // right for group or others: 0700 passes, 0750 does not.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// A folder that only this user can reach, or empty.
std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
        return runtime;
    const std::string folder = "/tmp/win32-user-" + std::to_string(getuid());
    // A folder left from an earlier run is fine, but it still has to pass the check below, as must
    // a new one.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return IsPrivateFolder(folder) ? folder : std::string();
}

// Class names compare without regard to ASCII case; the file name keeps
// plain characters and escapes the rest.
std::string FileStem(const std::u16string& className)
{
    std::u16string folded = className;
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    const std::string utf8 = Utf16ToUtf8(folded);
    std::string stem;
    for (unsigned char c : utf8)
    {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')
            stem += static_cast<char>(c);
        else
        {
            // Room for a percent sign, two hex digits and the terminator: a space becomes %20.
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            stem += escaped;
        }
    }
    // Long stems would not fit a socket address. The hash covers the whole folded name, so names
    // that differ only near their end still normally get different stems. Processes must compute
    // it alike, or they will look for different files.
    if (stem.size() > 48)
    {
        uint64_t hash = 1469598103934665603ull;
        for (unsigned char c : utf8)
            hash = (hash ^ c) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(hash));
        stem = hex;
    }
    return "win32-class-" + stem;
}

bool PathsOf(const std::u16string& className, std::string* lockPath, std::string* socketPath)
{
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return false;
    const std::string base = folder + "/" + FileStem(className);
    *lockPath = base + ".lock";
    *socketPath = base + ".sock";
    // Strictly less, to leave room for the terminating zero that AddressOf copies along.
    return socketPath->size() < sizeof(sockaddr_un::sun_path);
}

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Relies on PathsOf having checked the length; a longer path would run past sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// The pointer goes into the vector, so it holds only until a class is claimed or released.
CHeldClass* Held(const std::u16string& className)
{
    for (CHeldClass& held : g_listHeld)
        if (SameClassName(held.m_szClassName, className))
            return &held;
    return nullptr;
}

HWND WindowOfClass(const std::u16string& className)
{
    for (HWND window : LocalWindows())
    {
        const CUserWindow* record = LocalWindow(window);
        // Child windows and windows being destroyed are passed over, so a request reaches a live
        // top-level window or none.
        if (record->m_hParent == nullptr && !record->m_bDestroying &&
            SameClassName(record->m_szClassName, className))
            return window;
    }
    return nullptr;
}

void CarryOut(const std::u16string& className, const std::string& request)
{
    const HWND window = WindowOfClass(className);
    if (window == nullptr)
        return;
    if (request == "raise")
    {
        if (IsIconic(window))
            ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
        // The user asked for this window from the other start: it takes the keyboard too.
        if (SDL_Window* shown = SdlWindowFromHandle(window))
            SDL_SetWindowInputFocus(shown);
        return;
    }
    // One or two digits may follow the prefix, so "show 9" and "show 10" are taken; any other
    // length is ignored.
    if (request.compare(0, 5, "show ") == 0 && request.size() > 5 && request.size() <= 7)
    {
        int command = 0;
        for (size_t i = 5; i < request.size(); ++i)
        {
            // A character that is no digit drops the whole request before anything is shown.
            if (request[i] < '0' || request[i] > '9')
                return;
            command = command * 10 + (request[i] - '0');
        }
        ShowWindow(window, command);
    }
}
} // namespace

void ClaimClassInstance(const std::u16string& className)
{
    std::string lockPath, socketPath;
    // A second claim of a held class changes nothing, so one ReleaseClassInstance ends it.
    if (Held(className) != nullptr || !PathsOf(className, &lockPath, &socketPath))
        return;
    const int lock = TakeLock(lockPath);
    if (lock < 0)
        return;
    CHeldClass held;
    held.m_szClassName = className;
    held.m_nLock = lock;
    held.m_szLockPath = lockPath;
    held.m_szSocketPath = socketPath;
    // Holding the lock makes any socket left at the path a stale one.
    unlink(socketPath.c_str());
    held.m_nSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (held.m_nSocket >= 0)
    {
        const sockaddr_un address = AddressOf(socketPath);
        if (bind(held.m_nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        {
            close(held.m_nSocket);
            // The lock is kept all the same: other processes still see the class as running,
            // though their requests will not arrive.
            held.m_nSocket = -1;
        }
    }
    g_listHeld.push_back(held);
}

void ReleaseClassInstance(const std::u16string& className)
{
    for (auto it = g_listHeld.begin(); it != g_listHeld.end(); ++it)
    {
        if (!SameClassName(it->m_szClassName, className))
            continue;
        // Released before the erase, which destroys the entry that holds the descriptors and
        // paths.
        Release(*it);
        g_listHeld.erase(it);
        return;
    }
}

bool IsClassRunningElsewhere(const std::u16string& className)
{
    std::string lockPath, socketPath;
    // A class held by this process does not count as running elsewhere.
    if (Held(className) != nullptr || !PathsOf(className, &lockPath, &socketPath))
        return false;
    // Opened without O_CREAT: no file means no holder, and a probe leaves no file behind.
    const int lock = open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0)
        return false;
    struct flock range = WholeFile(F_WRLCK);
    // F_OFD_GETLK takes no lock. It sets l_type to F_UNLCK when the lock could be had, and
    // otherwise describes the lock in the way.
    const bool busy = fcntl(lock, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    close(lock);
    return busy;
}

bool SendInstanceRequest(const std::u16string& className, const std::string& request)
{
    std::string lockPath, socketPath;
    if (!PathsOf(className, &lockPath, &socketPath))
        return false;
    const int channel = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (channel < 0)
        return false;
    const sockaddr_un address = AddressOf(socketPath);
    const ssize_t sent = sendto(channel, request.data(), request.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    close(channel);
    // Tells that the request was queued at the holder's socket, not that it was carried out.
    // Without a socket bound at the path, sendto fails and the answer is false.
    return sent == static_cast<ssize_t>(request.size());
}

void ServeInstanceRequests()
{
    if (g_listHeld.empty())
        return;
    // Read everything first: carrying a request out may change the list.
    std::vector<std::pair<std::u16string, std::string>> requests;
    for (const CHeldClass& held : g_listHeld)
    {
        if (held.m_nSocket < 0)
            continue;
        // Longer datagrams are cut to 32 bytes; the requests that CarryOut knows need at most 7.
        char buffer[32];
        ssize_t got;
        // Reads until nothing waits; MSG_DONTWAIT makes recv answer -1 then instead of blocking
        // the caller.
        while ((got = recv(held.m_nSocket, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0)
            requests.emplace_back(held.m_szClassName, std::string(buffer, static_cast<size_t>(got)));
    }
    for (const auto& request : requests)
        CarryOut(request.first, request.second);
}
