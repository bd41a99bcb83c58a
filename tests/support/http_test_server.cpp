/*
 * Plays scripted replies to a client over plain sockets, from one background thread. The
 * constructor binds and listens before it starts that thread, so the port is known and clients can
 * connect once it returns. The thread takes a connection, reads the request, records it under the
 * mutex, asks the handler for a reply and sends it, then closes, resets or holds the connection as
 * the reply says. The accept, read and hold loops poll the stop flag, which lets the destructor
 * join the thread before it closes the listener.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace
{
// The server ends by itself after this, whatever the test does.
constexpr auto kLifetime = std::chrono::seconds(30);
// A request is taken as complete after this long without new bytes (a TLS hello has no blank line).
constexpr int kQuietMs = 300;
constexpr size_t kMaxRequestBytes = 64 * 1024;

// Port 0 lets the kernel pick a free port, which getsockname then reads back. The caller owns the
// returned descriptor; listening is left to the caller because ClosedPort must not do it.
int BindLoopback(uint16_t* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        throw std::runtime_error("bind");
    }
    *port = ntohs(address.sin_port);
    return fd;
}

bool WaitReadable(int fd, int milliseconds)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, milliseconds) > 0;
}

// For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from 4 on give "/a?b=1".
// Without a space, as may happen with bytes that are not HTTP, the target is empty.
std::string TargetOf(const std::string& head)
{
    const size_t first = head.find(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t second = head.find(' ', first + 1);
    return head.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would by
        // default end the whole test process. One call may take just a part, hence the offset.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}
} // namespace

HttpTestServer::HttpTestServer(Handler handler) : m_handler(std::move(handler))
{
    m_listener = BindLoopback(&m_port);
    if (listen(m_listener, 8) != 0)
    {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        close(m_listener);
        throw std::runtime_error("listen");
    }
    m_thread = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer()
{
    // The thread must be gone before the listener is closed, as it still polls that descriptor.
    // The join can take as long as the wait or handler call in progress.
    m_stop = true;
    m_thread.join();
    close(m_listener);
}

std::u16string HttpTestServer::Url(const std::string& path) const
{
    const std::string url = "http://127.0.0.1:" + std::to_string(m_port) + path;
    // Widens byte by byte, so the path has to be ASCII.
    return std::u16string(url.begin(), url.end());
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void HttpTestServer::Run()
{
    const auto end = std::chrono::steady_clock::now() + kLifetime;
    while (!m_stop && std::chrono::steady_clock::now() < end)
    {
        // Waits in short steps, since a blocking accept would not notice the stop flag or the end
        // of the lifetime.
        if (!WaitReadable(m_listener, 50))
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Serve(client);
        close(client);
    }
}

void HttpTestServer::Serve(int client)
{
    std::string head;
    char chunk[4096];
    // The size is tested before each read, so the head can pass the limit by up to 4095 bytes.
    while (!m_stop && head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestBytes)
    {
        // The client gets 2 seconds for its first bytes; after that a short silence ends the
        // request.
        if (!WaitReadable(client, head.empty() ? 2000 : kQuietMs))
            break;
        const ssize_t n = recv(client, chunk, sizeof(chunk), 0);
        if (n <= 0)
            break;
        head.append(chunk, static_cast<size_t>(n));
    }
    if (head.empty())
        return;
    Request request{TargetOf(head), head};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before the reply goes out, so a client that has its answer finds its request in
        // Requests().
        m_requests.push_back(request);
    }
    // Runs on the server's thread and outside the lock, so the handler may call Requests() itself.
    const Reply reply = m_handler(request);
    SendAll(client, reply.bytes);
    if (!reply.later.empty())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SendAll(client, reply.later);
    }
    if (reply.reset)
    {
        // The bytes reach the client first; closing with a zero linger then sends a reset.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const linger abort{1, 0};
        // Only sets the option: the reset is sent when Run closes the socket after this return.
        setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        return;
    }
    if (!reply.hold)
        return;
    while (!m_stop)
    {
        // Bytes that still arrive are thrown away; the end of the stream or an error ends the
        // hold.
        if (WaitReadable(client, 50) && recv(client, chunk, sizeof(chunk), 0) <= 0)
            return;
    }
}

HttpTestServer::Reply HttpBytes(const std::string& bytes)
{
    HttpTestServer::Reply reply;
    reply.bytes = bytes;
    return reply;
}

// Each extra header must bring its own line end, because the blank line follows directly.
HttpTestServer::Reply HttpAnswer(int status, const std::string& body, const std::string& extraHeaders)
{
    HttpTestServer::Reply reply;
    reply.bytes = "HTTP/1.1 " + std::to_string(status) +
                  " Status\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
                  extraHeaders + "\r\n" + body;
    return reply;
}

const HttpFaultCase kHttpFaults[5] = {{HttpFault::CUT_SHORT, "cut short of its length"},
                                      {HttpFault::BROKEN_CHUNK, "broken chunk"},
                                      {HttpFault::CUT_CHUNK, "cut in its chunks"},
                                      {HttpFault::RESET, "reset"},
                                      {HttpFault::SILENT, "silence after the headers"}};

HttpTestServer::Reply HttpFaultyAnswer(HttpFault fault)
{
    // One whole chunk of 1 byte without the closing chunk of size 0, so the body is unfinished
    // wherever it stops.
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n";
    HttpTestServer::Reply reply;
    switch (fault)
    {
    case HttpFault::CUT_SHORT:
        reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n1";
        break;
    case HttpFault::BROKEN_CHUNK:
        reply.bytes = chunked + "zz\r\n";
        break;
    case HttpFault::CUT_CHUNK:
        reply.bytes = chunked;
        break;
    case HttpFault::RESET:
        reply.bytes = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n1";
        reply.reset = true;
        break;
    case HttpFault::SILENT:
        reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n";
        reply.hold = true;
        break;
    }
    return reply;
}

ClosedPort::ClosedPort()
{
    // The socket is kept until the destructor, so the kernel does not hand the port to another
    // program meanwhile.
    m_socket = BindLoopback(&m_port);
}

ClosedPort::~ClosedPort()
{
    close(m_socket);
}
