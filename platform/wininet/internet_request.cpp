/*
 * Runs one HTTP GET through libcurl's multi interface and offers it as a blocking open followed by
 * blocking reads. Open configures the transfer and runs it until the final answer's headers are
 * in; Read runs it further whenever its buffer of received bytes is empty. Both go through
 * RunUntilAnswered and Perform, and inside Perform libcurl calls OnHeader and OnBody, which set
 * the flags that end the wait. The network thus moves only while a caller is inside Open or Read.
 */
#include "platform/wininet/internet_request.h"

#include "platform/wininet/curl_error.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr long kMaxRedirects = 5;
// Longest single wait for socket activity; libcurl's own timers cut it shorter.
constexpr int kPollMs = 1000;

// Header data from libcurl has no terminating zero, so the length is checked before the
// comparison.
bool StartsWithNoCase(const char* data, size_t length, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return length >= n && strncasecmp(data, prefix, n) == 0;
}

bool IsBlankLine(const char* data, size_t length)
{
    return (length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "HTTP/1.1 302 Found" -> 302; 0 when the line has no status of three digits.
long ParseStatus(const char* data, size_t length)
{
    // In "HTTP/1.1 302 Found" the scan stops at index 8, and the digits are read from index 9. A
    // line without a space leaves nothing to read and gives 0.
    size_t i = 0;
    while (i < length && data[i] != ' ')
        ++i;
    long status = 0;
    size_t digits = 0;
    for (++i; i < length && IsDigit(data[i]); ++i)
    {
        // A fourth digit makes the number meaningless as a status, so "2000" gives 0 and not 200.
        if (++digits > 3)
            return 0;
        status = status * 10 + (data[i] - '0');
    }
    return status;
}

// Tells a header with content from an empty one: "Location: /next" is true, "Location:" followed
// by blanks or the line end is false.
bool HasValue(const char* data, size_t length)
{
    const char* colon = static_cast<const char*>(std::memchr(data, ':', length));
    if (colon == nullptr)
        return false;
    for (const char* p = colon + 1; p < data + length; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return true;
    return false;
}
} // namespace

CInternetRequest::CInternetRequest()
    : CInternetHandle(KIND_REQUEST), m_pEasy(nullptr), m_pMulti(nullptr), m_pHeaders(nullptr),
      m_nBodyOffset(0), m_nStatus(0), m_bLocation(false), m_bAnswered(false), m_bDone(false),
      m_nResult(CURLE_OK)
{
}

CInternetRequest::~CInternetRequest()
{
    // The transfer is taken out of the multi handle before either is cleaned up. The header list
    // goes last, because libcurl does not copy it and the transfer points to it until then.
    if (m_pMulti != nullptr && m_pEasy != nullptr)
        curl_multi_remove_handle(m_pMulti, m_pEasy);
    if (m_pEasy != nullptr)
        curl_easy_cleanup(m_pEasy);
    if (m_pMulti != nullptr)
        curl_multi_cleanup(m_pMulti);
    curl_slist_free_all(m_pHeaders);
}

bool CInternetRequest::Configure(const InternetSettings& settings, const std::string& url,
                                 const std::vector<std::string>& headers, DWORD flags)
{
    bool ok = true;
    // After the first failure the remaining options are skipped, so ok tells at the end whether
    // all were accepted. The value keeps its own type, and libcurl reads numbers as long, hence
    // the 1L and the casts.
    auto set = [&](CURLoption option, auto value)
    { ok = ok && curl_easy_setopt(m_pEasy, option, value) == CURLE_OK; };

    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.m_szTrustedCaFile.empty())
        set(CURLOPT_CAINFO, settings.m_szTrustedCaFile.c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.m_nConnectTimeoutMs));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.m_nTotalTimeoutMs));
    set(CURLOPT_WRITEFUNCTION, &CInternetRequest::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &CInternetRequest::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    if (settings.m_bHasAgent)
        set(CURLOPT_USERAGENT, settings.m_szAgent.c_str());
    if (settings.m_nAccessType == INTERNET_OPEN_TYPE_DIRECT)
        set(CURLOPT_PROXY, "");
    else if (settings.m_nAccessType == INTERNET_OPEN_TYPE_PROXY)
    {
        set(CURLOPT_PROXY, settings.m_szProxy.c_str());
        set(CURLOPT_NOPROXY, settings.m_szProxyBypass.c_str());
    }

    std::vector<std::string> lines = headers;
    if ((flags & (INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE)) != 0)
    {
        lines.push_back("Pragma: no-cache");
        lines.push_back("Cache-Control: no-cache");
    }
    for (const std::string& line : lines)
    {
        // A failed append returns null but leaves the old list alive, so the result is checked
        // before m_pHeaders is replaced; the destructor then still frees the list.
        curl_slist* next = curl_slist_append(m_pHeaders, line.c_str());
        if (next == nullptr)
            return false;
        m_pHeaders = next;
    }
    if (m_pHeaders != nullptr)
        set(CURLOPT_HTTPHEADER, m_pHeaders);
    return ok;
}

DWORD CInternetRequest::Open(const InternetSettings& settings, const std::string& url,
                             const std::vector<std::string>& headers, DWORD flags)
{
    // On an early return the handles stay in the members, and the destructor releases what was
    // made.
    m_pEasy = curl_easy_init();
    m_pMulti = curl_multi_init();
    if (m_pEasy == nullptr || m_pMulti == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (!Configure(settings, url, headers, flags))
        return ERROR_INTERNET_INTERNAL_ERROR;
    if (curl_multi_add_handle(m_pMulti, m_pEasy) != CURLM_OK)
        return ERROR_INTERNET_INTERNAL_ERROR;

    // An error status such as 404 is an answer too, so Open succeeds with it. A transfer that
    // breaks off after the headers also opens, and its failure is left to Read.
    RunUntilAnswered(false);
    // A transfer that ended well without a header line still opened the address.
    if (m_bAnswered || m_nResult == CURLE_OK)
        return ERROR_SUCCESS;
    return InternetErrorFromCurl(m_nResult);
}

DWORD CInternetRequest::Read(BYTE* buffer, DWORD size, DWORD* bytesRead)
{
    // Like a blocking WinINet read: the buffer fills up unless the body ends first.
    // A failure after some bytes is reported by the next call.
    size_t copied = 0;
    while (copied < size)
    {
        RunUntilAnswered(true);
        if (!HasBody())
            break;
        // Takes what fits or what is there, whichever is less: with room for 10 bytes and 4
        // waiting, it copies 4 and goes round for the rest.
        const size_t n = std::min<size_t>(size - copied, m_body.size() - m_nBodyOffset);
        std::memcpy(buffer + copied, m_body.data() + m_nBodyOffset, n);
        copied += n;
        m_nBodyOffset += n;
        // Bytes already read are skipped by the offset instead of being moved out each time; the
        // buffer is emptied once all of it has been handed over.
        if (m_nBodyOffset == m_body.size())
        {
            m_body.clear();
            m_nBodyOffset = 0;
        }
    }
    *bytesRead = static_cast<DWORD>(copied);
    // If 4 bytes arrive and the transfer then fails, this call succeeds with 4. The next one
    // copies nothing and gives the error. A request for 0 bytes succeeds without touching the
    // network.
    return copied > 0 || size == 0 ? ERROR_SUCCESS : InternetErrorFromCurl(m_nResult);
}

void CInternetRequest::RunUntilAnswered(bool needBody)
{
    // The end of the transfer counts as ready in both cases, or a caller would wait forever for a
    // body or headers that no longer come.
    auto ready = [&] { return m_bDone || (needBody ? HasBody() : m_bAnswered); };
    while (!ready())
    {
        Perform();
        // Tested again after Perform, so there is no wait for the network when the callbacks have
        // just delivered what was needed.
        if (!ready() && curl_multi_poll(m_pMulti, nullptr, 0, kPollMs, nullptr) != CURLM_OK)
        {
            m_bDone = true;
            m_nResult = CURLE_RECV_ERROR;
        }
    }
}

void CInternetRequest::Perform()
{
    int running = 0;
    if (curl_multi_perform(m_pMulti, &running) != CURLM_OK)
    {
        // Marking the transfer as done is what ends the loop in RunUntilAnswered after a failure.
        m_bDone = true;
        m_nResult = CURLE_OUT_OF_MEMORY;
        return;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_pMulti, &queued))
    {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_pEasy)
        {
            m_bDone = true;
            m_nResult = message->data.result;
        }
    }
}

size_t CInternetRequest::OnBody(char* data, size_t size, size_t count, void* user)
{
    CInternetRequest* self = static_cast<CInternetRequest*>(user);
    const size_t length = size * count;
    // Body data also counts as an answer, which covers a reply whose headers did not settle it.
    self->m_bAnswered = true;
    try
    {
        self->m_body.append(data, length);
    }
    catch (const std::bad_alloc&)
    {
        // An exception must not pass through libcurl's C code. Returning fewer bytes than were
        // given makes libcurl stop the transfer with a write error.
        return 0;
    }
    return length;
}

size_t CInternetRequest::OnHeader(char* data, size_t size, size_t count, void* user)
{
    CInternetRequest* self = static_cast<CInternetRequest*>(user);
    const size_t length = size * count;
    if (StartsWithNoCase(data, length, "HTTP/"))
    {
        // Each reply in a chain of redirects begins with its own status line, so the status is
        // replaced and the Location of the previous reply forgotten.
        self->m_nStatus = ParseStatus(data, length);
        self->m_bLocation = false;
    }
    else if (StartsWithNoCase(data, length, "Location:"))
        self->m_bLocation = HasValue(data, length);
    else if (IsBlankLine(data, length))
    {
        // Interim answers and redirects that will be followed are not the answer yet.
        const bool interim = self->m_nStatus < 200;
        // A 302 with a Location is passed over, and the 200 that follows it ends the wait. A 302
        // without one is not followed, so it is the answer itself, as is a 304.
        const bool redirect =
            self->m_nStatus >= 300 && self->m_nStatus < 400 && self->m_nStatus != 304 && self->m_bLocation;
        // A status that could not be read is 0 and counts as interim; the body or the end of the
        // transfer then ends the wait.
        if (!interim && !redirect)
            self->m_bAnswered = true;
    }
    return length;
}
