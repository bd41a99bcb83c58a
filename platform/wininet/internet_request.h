#pragma once
// A request handle: one GET through libcurl, driven on the caller's thread.
// Open waits for the final answer's headers; Read hands the body over as it arrives.
#include "platform/wininet/internet_session.h"

#include <curl/curl.h>

#include <string>
#include <vector>

class CInternetRequest : public CInternetHandle
{
public:
    CInternetRequest();
    ~CInternetRequest() override;

    // ERROR_SUCCESS once the answer's headers arrived, else the error code.
    DWORD Open(const InternetSettings& settings, const std::string& url,
               const std::vector<std::string>& headers, DWORD flags);
    // Fills the buffer unless the body ends first; 0 bytes once it is over. ERROR_SUCCESS or the error code.
    // A transfer that ends in an error (cut short of its length, a broken chunk, a reset, the time limit)
    // hands over the bytes that came, and the next read fails: 0 bytes come only after a whole body.
    DWORD Read(BYTE* buffer, DWORD size, DWORD* bytesRead);
    // The final answer's status code once Open succeeded; 0 when it sent no status line.
    long Status() const { return m_nStatus; }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

    bool Configure(const InternetSettings& settings, const std::string& url,
                   const std::vector<std::string>& headers, DWORD flags);
    // Runs the transfer until the answer's headers (or also body bytes) are in, or it ends.
    void RunUntilAnswered(bool needBody);
    void Perform();
    bool HasBody() const { return m_nBodyOffset < m_body.size(); }

    CURL* m_pEasy;
    CURLM* m_pMulti;
    curl_slist* m_pHeaders;
    std::string m_body;
    size_t m_nBodyOffset;
    long m_nStatus;
    bool m_bLocation;
    bool m_bAnswered;
    bool m_bDone;
    CURLcode m_nResult;
};
