#pragma once
// Objects behind HINTERNET values and the table of the open ones.
#include "platform/wininet/wininet.h"

#include <cstddef>

class CInternetHandle
{
public:
    enum Kind
    {
        KIND_SESSION,
        KIND_REQUEST,
    };

    explicit CInternetHandle(Kind kind) : m_nKind(kind) {}
    virtual ~CInternetHandle() = default;
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;

    Kind GetKind() const { return m_nKind; }

private:
    Kind m_nKind;
};

// Takes ownership; the answer is the handle value given to callers.
HINTERNET RegisterInternetHandle(CInternetHandle* handle);
// The open handle of that kind, or null with ERROR_INVALID_HANDLE or
// ERROR_INTERNET_INCORRECT_HANDLE_TYPE as the last error.
CInternetHandle* FindInternetHandle(HINTERNET handle, CInternetHandle::Kind kind);
// Takes the handle out of the table and deletes it; false when it was not open.
bool CloseInternetHandle(HINTERNET handle);
// How many handles are open now (for tests).
size_t CountOpenInternetHandles();
