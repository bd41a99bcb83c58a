// score_server --key KEY --scores FILE [--port PORT] [--lifetime SECONDS]
// The game's score service on 127.0.0.1: one HTTP GET at a time, answered by CScoreService. Port 0 (the
// default) takes a free one. The first line on standard output tells the address it listens on; it
// stops on SIGINT or SIGTERM, or by itself after the lifetime when one is given.
#include "tools/score_service/score_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Written by the signal handler and read by the loop in main; volatile sig_atomic_t is the type a
// handler may portably write.
volatile sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

// Tested before each read of up to 2048 bytes, so a head can reach 16383 + 2048 = 18431 bytes.
constexpr size_t MAX_HEAD_BYTES = 16 * 1024;
// Limits each wait for more bytes, not the whole head.
constexpr int READ_TIMEOUT_MS = 5000;

// The request head up to its blank line, or empty when it does not come complete in time.
std::string ReadHead(int client)
{
    std::string head;
    char buffer[2048];
    // The whole head is searched again after each read, because the blank line may arrive split
    // over two reads.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < MAX_HEAD_BYTES)
    {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, READ_TIMEOUT_MS) <= 0)
            return std::string();
        const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return std::string();
        head.append(buffer, static_cast<size_t>(n));
    }
    // The loop also ends at the size limit, so the blank line is looked for once more; bytes
    // received after it stay in the result.
    return head.find("\r\n\r\n") == std::string::npos ? std::string() : head;
}

std::string HeaderValue(const std::string& head, const char* name)
{
    // The leading line break ties the name to the start of a line: "Host" does not match inside
    // "X-Host:".
    const std::string wanted = std::string("\r\n") + name + ":";
    for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2))
    {
        // Header names are case-insensitive, so "host:" matches too.
        if (strncasecmp(head.c_str() + at, wanted.c_str(), wanted.size()) != 0)
            continue;
        size_t start = at + wanted.size();
        while (start < head.size() && head[start] == ' ')
            ++start;
        return head.substr(start, head.find("\r\n", start) - start);
    }
    return std::string();
}

void SendAll(int client, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return; SIGPIPE would end the server.
        const ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

void Serve(int client, CScoreService& service)
{
    const std::string head = ReadHead(client);
    // Without a complete head the connection is closed with no answer.
    if (head.empty())
        return;
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const size_t first = line.find(' ');
    // For "GET /a HTTP/1.1" first is 3 and second is 6, so the target passed on is the 2
    // characters from 4, "/a".
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    std::string status = "200 OK";
    std::string body;
    if (second == std::string::npos || line.compare(0, first, "GET") != 0)
    {
        status = "405 Method Not Allowed";
        body = "0";
    }
    else
        body = service.Answer(line.substr(first + 1, second - first - 1), HeaderValue(head, "Host"));
    SendAll(client, "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

int Usage()
{
    std::fprintf(stderr, "usage: score_server --key KEY --scores FILE [--port PORT] [--lifetime SECONDS]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string key;
    std::string scores;
    long port = 0;
    long lifetime = 0;
    bool hasKey = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // Every option takes a value, so an argument in last place cannot be an option name; this
        // check lets the branches below read argv[++i].
        if (i + 1 >= argc)
            return Usage();
        if (a == "--key")
        {
            key = argv[++i];
            hasKey = true;
        }
        else if (a == "--scores")
            scores = argv[++i];
        else if (a == "--port")
            port = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--lifetime")
            lifetime = std::strtol(argv[++i], nullptr, 10);
        else
            return Usage();
    }
    // hasKey tells a missing key from an empty one, which is accepted.
    if (!hasKey || scores.empty() || port < 0 || port > 65535 || lifetime < 0)
        return Usage();

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    // Lets a restarted server bind its port while old connections still linger in TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof(address);
    // getsockname replaces the requested port with the bound one, which matters for port 0.
    // Listening starts before the address is printed, so whoever reads that line can connect at
    // once.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        std::perror("score_server");
        return 1;
    }
    std::printf("score_server listening on http://127.0.0.1:%u/\n", ntohs(address.sin_port));
    // Output to a pipe is buffered, and the reader needs the address while the server runs.
    std::fflush(stdout);

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    CScoreService service(key, scores);
    // The steady clock keeps the lifetime independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(lifetime);
    while (g_stop == 0 && (lifetime == 0 || std::chrono::steady_clock::now() < end))
    {
        pollfd p{listener, POLLIN, 0};
        // The short wait lets the loop recheck the stop flag and the lifetime about every 200 ms
        // while idle; a signal interrupts it early.
        if (poll(&p, 1, 200) <= 0)
            continue;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Serve(client, service);
        close(client);
    }
    close(listener);
    return 0;
}
