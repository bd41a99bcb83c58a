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
        std::string later; // sent a moment after the bytes
        bool hold = false; // send nothing and keep the connection until the client goes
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

// A complete answer with Content-Length and Connection: close.
HttpTestServer::Reply HttpAnswer(int status, const std::string& body, const std::string& extraHeaders = "");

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
