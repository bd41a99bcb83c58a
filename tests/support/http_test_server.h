#pragma once
// A small HTTP server on 127.0.0.1 in a thread of the test: one connection at a time,
// stopped by its destructor or by itself after a while.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer
{
public:
    struct Request
    {
        std::string target; // "/path?query" of the request line
        std::string head;   // the request line and headers as received
    };
    struct Reply
    {
        std::string bytes;
        std::string later;  // sent a moment after the bytes
        bool hold = false;  // after the bytes, nothing more: the connection stays until the client goes
        bool reset = false; // a moment after the bytes, a reset in place of a close
    };
    typedef std::function<Reply(const Request&)> Handler;

    explicit HttpTestServer(Handler handler);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::u16string Url(const std::string& path) const;
    std::vector<Request> Requests() const;

private:
    void Run();
    void Serve(int client);

    Handler m_handler;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

// The bytes as they are, then the close.
HttpTestServer::Reply HttpBytes(const std::string& bytes);
// A complete answer with Content-Length and Connection: close.
HttpTestServer::Reply HttpAnswer(int status, const std::string& body, const std::string& extraHeaders = "");

// Answers of status 200 whose body "1" would accept an account or a score, were the transfer whole.
enum class HttpFault
{
    CUT_SHORT,    // closed after 1 byte of the 100 that Content-Length promised
    BROKEN_CHUNK, // a chunk size that is no number
    CUT_CHUNK,    // closed before the last chunk
    RESET,        // no length, ended by a reset in place of the close that would end it whole
    SILENT,       // the headers, then nothing until the client gives up
};
struct HttpFaultCase
{
    HttpFault fault;
    const char* name;
};
extern const HttpFaultCase kHttpFaults[5];
HttpTestServer::Reply HttpFaultyAnswer(HttpFault fault);

// A port on 127.0.0.1 that is bound but not listening: connections to it are refused.
class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    uint16_t Port() const { return m_port; }

private:
    int m_socket = -1;
    uint16_t m_port = 0;
};
