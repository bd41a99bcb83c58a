/*
 * Turns wide Windows-style names into POSIX ones and hands them to the C library and chdir. The
 * file calls here convert their names through WidePathToPosix, so one spelling leads to the same
 * file in each. Null names are refused before the conversion.
 */
#include "platform/win32/file_io.h"

#include "platform/win32/utf16.h"

#include <unistd.h>

#include <vector>

std::string WidePathToPosix(LPCWSTR path)
{
    std::string text = Utf16ToUtf8(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    const bool absolute = !text.empty() && text[0] == '/';
    const bool trailingSlash = !text.empty() && text.back() == '/';

    std::vector<std::string> parts;
    size_t start = 0;
    // The bound includes text.size(), so a name ending in '/' gives one last empty part, which is
    // dropped; trailingSlash remembers it instead.
    while (start <= text.size())
    {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        if (part.empty() || part == ".")
        {
        }
        else if (part == "..")
        {
            // A '..' cancels the step before it, but not another '..'. "..\a\.\b\..\c" becomes
            // "../a/c", while "/../x" becomes "/x" because nothing lies above the root.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        }
        else
            parts.push_back(part);
        start = end + 1;
    }

    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            out += '/';
        out += parts[i];
    }
    if (out.empty() && !absolute)
        out = ".";
    if (trailingSlash && out.back() != '/')
        out += '/';
    return out;
}

FILE* _wfopen(LPCWSTR path, LPCWSTR mode)
{
    // An empty name would convert to ".", the current folder, so it is refused first.
    if (path == nullptr || mode == nullptr || path[0] == 0)
        return nullptr;
    std::string narrowMode;
    for (const WCHAR* m = mode; *m != 0; ++m)
    {
        // Text and binary mode are the same here.
        if (*m == u't')
            continue;
        narrowMode += static_cast<char>(*m);
    }
    return std::fopen(WidePathToPosix(path).c_str(), narrowMode.c_str());
}

int _wremove(LPCWSTR path)
{
    if (path == nullptr)
        return -1;
    return std::remove(WidePathToPosix(path).c_str());
}

int _wrename(LPCWSTR from, LPCWSTR to)
{
    if (from == nullptr || to == nullptr)
        return -1;
    return std::rename(WidePathToPosix(from).c_str(), WidePathToPosix(to).c_str());
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    if (path == nullptr || path[0] == 0)
        return FALSE;
    return chdir(WidePathToPosix(path).c_str()) == 0 ? TRUE : FALSE;
}
