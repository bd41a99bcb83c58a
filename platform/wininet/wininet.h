#pragma once
// The WinINet subset this program calls: blocking HTTP and HTTPS GET requests.
// Failures answer null or FALSE and leave their reason in GetLastError.
#include "platform/win32/kernel.h"
#include "platform/win32/win32_types.h"

typedef void* HINTERNET;
typedef uintptr_t DWORD_PTR;

// Access types of InternetOpenW.
#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1
#define INTERNET_OPEN_TYPE_PROXY 3
#define INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY 4

// Flags. There is no cache here: every request goes to the server. RELOAD and
// PRAGMA_NOCACHE also ask proxies on the way not to answer from theirs.
#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_ASYNC 0x10000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100u

// Options of InternetSetOptionW, DWORD values in milliseconds, set on a session
// handle for the requests opened after. The receive time-out bounds a whole request.
#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6

// The time-outs a session starts with until InternetSetOptionW changes the defaults.
constexpr DWORD INTERNET_DEFAULT_CONNECT_TIMEOUT_MS = 5000;
constexpr DWORD INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS = 15000;

#define ERROR_INTERNET_TIMEOUT 12002
#define ERROR_INTERNET_INTERNAL_ERROR 12004
#define ERROR_INTERNET_INVALID_URL 12005
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007
#define ERROR_INTERNET_INVALID_OPTION 12009
#define ERROR_INTERNET_BAD_OPTION_LENGTH 12010
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018
#define ERROR_INTERNET_CANNOT_CONNECT 12029
#define ERROR_INTERNET_CONNECTION_ABORTED 12030
#define ERROR_INTERNET_CONNECTION_RESET 12031
#define ERROR_INTERNET_SEC_CERT_ERRORS 12055
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152
#define ERROR_HTTP_INVALID_QUERY_REQUEST 12154
#define ERROR_HTTP_REDIRECT_FAILED 12156
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157

// A session handle. The agent becomes the User-Agent header (none when null).
// PRECONFIG takes the proxy from the environment (http_proxy, https_proxy, no_proxy),
// DIRECT uses none, PROXY the given "host:port" with the bypass list's names.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);

// Sends a GET request to an http or https address and waits for the answer's headers.
// Redirects are followed a few times; an HTTP error status still opens the address and
// its body is read like any other. headersLength counts characters, (DWORD)-1 for a
// zero-terminated text of "Name: value" lines.
HINTERNET InternetOpenUrlW(HINTERNET internet, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);

// Reads the next bytes of the body, waiting until the buffer is full or the body ends;
// TRUE with 0 bytes at its end. A body that does not end whole fails the read after its last bytes.
BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead);

// Info levels of HttpQueryInfoW: only the status code, asked for as a number.
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u

// On a request handle: the final answer's status code as a DWORD, with bufferLength in bytes.
BOOL HttpQueryInfoW(HINTERNET file, DWORD infoLevel, LPVOID buffer, DWORD* bufferLength, DWORD* index);

// On a session handle: the time-outs of its later requests. On a null handle: the
// process-wide defaults that sessions opened afterwards start with. 0 is refused.
BOOL InternetSetOptionW(HINTERNET internet, DWORD option, LPVOID buffer, DWORD bufferLength);

BOOL InternetCloseHandle(HINTERNET handle);
