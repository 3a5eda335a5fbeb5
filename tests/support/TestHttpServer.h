/*
 * Answers HTTP requests from a background thread, so that client code can be tried against
 * well-behaved and badly behaved servers. The constructor is already listening when it starts the
 * thread, so GetPort is valid and clients may connect at once. Run accepts a connection and Serve
 * reads one request, records it, asks the handler and plays out the chosen behaviour. The handler
 * runs on the server's thread, and the recorded requests are shared under m_mutex. The destructor
 * sets m_stop, which the loops watch, and joins.
 */
#pragma once
// A tiny HTTP server for tests: one thread, one connection at a time, on
// 127.0.0.1 at a free port. Each request is recorded; a handler chooses the
// answer: a reply body, silence, a slow trickle or an endless body.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    enum class Behaviour { Answer, Silent, Slow, Endless };
    struct Reply {
        Behaviour behaviour = Behaviour::Answer;
        std::string body;
    };
    struct Request {
        std::string head; // request line and headers
        std::string body;
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit TestHttpServer(Handler handler) : m_handler(std::move(handler))
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listen, 8);
        socklen_t length = sizeof address;
        // The port was left at 0, which lets the system pick a free one. It is known only after
        // bind and comes back in network byte order.
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }

    ~TestHttpServer()
    {
        m_stop = true;
        // Joined before the close, so the thread is not still polling a closed socket.
        m_thread.join();
        close(m_listen);
    }

    int GetPort() const { return m_port; }

    std::vector<Request> GetRequests() const
    {
        // Returns a copy made under the lock, since the server thread may append while the test
        // reads.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    std::size_t GetRequestCount() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests.size();
    }

    // An answer with a body, as HTTP/1.0 with a length.
    static std::string Response(const std::string& body)
    {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    // Waits until the socket is readable; false when stopping or on timeout.
    bool WaitReadable(int fd, int timeoutMs)
    {
        // Polls in slices of 20 ms so that a stop is noticed quickly. A negative timeout waits
        // without limit. A hang-up also counts as readable; the recv that follows then returns 0.
        for (int waited = 0; !m_stop; waited += 20) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0)
                return true;
            if (timeoutMs >= 0 && waited >= timeoutMs)
                return false;
        }
        return false;
    }

    // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE and
    // by default end the test process; here it just gives false.
    bool Send(int fd, const std::string& data) { return send(fd, data.data(), data.size(), MSG_NOSIGNAL) > 0; }

    void Run()
    {
        while (!m_stop) {
            if (!WaitReadable(m_listen, -1))
                break;
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            Serve(fd);
            close(fd);
        }
    }

    void Serve(int fd)
    {
        std::string data;
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        char buffer[4096];
        while (!m_stop) {
            // Complete once the head, the four bytes of the blank line and the announced body are
            // in: a head of 100 bytes with Content-Length 20 needs 124.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength)
                break;
            // A client that stalls for about five seconds, or closes early, is dropped without
            // being recorded.
            if (!WaitReadable(fd, 5000))
                return;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            data.append(buffer, std::size_t(n));
            // Searches all the data so far, so a blank line split across two reads is still found.
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const std::string head = data.substr(0, headEnd);
                for (std::size_t at = 0; at < head.size();) {
                    std::size_t end = head.find("\r\n", at);
                    if (end == std::string::npos)
                        end = head.size();
                    const std::string line = head.substr(at, end - at);
                    // Header names ignore case, and 15 is the length of the name with its colon.
                    // Without this header the body length stays 0.
                    if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
                        bodyLength = std::stoul(line.substr(15));
                    at = end + 2;
                }
            }
        }
        if (headEnd == std::string::npos)
            return;
        // The two extra bytes keep the line end of the last header, so each line of the head ends
        // alike.
        Request request{data.substr(0, headEnd + 2), data.substr(headEnd + 4, bodyLength)};
        {
            // The lock is released before the handler runs, so a handler may call GetRequestCount,
            // which already includes this request.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        }
        const Reply reply = m_handler(request);
        switch (reply.behaviour) {
        case Behaviour::Answer:
            Send(fd, Response(reply.body));
            break;
        case Behaviour::Silent:
            // Until the client gives up (recv answers 0) or the server stops.
            while (WaitReadable(fd, -1) && recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
            break;
        case Behaviour::Slow: {
            const std::string response = Response(reply.body);
            // One byte every 100 ms: the body "hello" makes a response of 62 bytes, which takes
            // about 6.2 seconds.
            for (char c : response) {
                if (m_stop || !Send(fd, std::string(1, c)))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            break;
        }
        case Behaviour::Endless: {
            const std::string chunk(65536, 'A');
            if (!Send(fd, "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n"))
                break;
            // Stops after 4096 chunks of 64 KiB, 256 MiB in all, or sooner when the client closes
            // or the server stops. No length is announced, so the client cannot tell how much will
            // come.
            for (int i = 0; i < 4096 && !m_stop && Send(fd, chunk); ++i) {
            }
            break;
        }
        }
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;
};
