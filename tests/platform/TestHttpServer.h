// A tiny HTTP/1.1 server on 127.0.0.1 for tests: canned responses by path, one thread per connection.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FrameQueue.h"
#include "platform/WebClient.h"

namespace pb::test {

/// Runs frames (web poll, then the frame queue) with a short sleep until `done` holds; false on time-out.
inline bool pumpFramesUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        WebClient::poll();
        FrameQueue::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Runs `n` frames regardless (to show that nothing more happens).
inline void pumpFrames(int n) {
    for (int i = 0; i < n; ++i) {
        WebClient::poll();
        FrameQueue::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class TestHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        int pieces = 1;         ///< the body is written in this many parts...
        int pieceDelayMs = 0;   ///< ...with this pause after each
        bool chunked = false;   ///< chunked transfer encoding (no announced size) instead of Content-Length
        bool hang = false;      ///< read the request, never answer
        long cutAfter = -1;     ///< announce the whole body but close after this many bytes of it
    };

    /// Listens on `port` (0: one the system picks).
    explicit TestHttpServer(int port = 0) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(port));
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }

    ~TestHttpServer() {
        stopping_ = true;
        acceptThread_.join();
        std::vector<std::thread> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers.swap(handlers_);
        }
        for (auto& t : handlers) t.join();
        ::close(listenFd_);
    }

    /// Serves `response` for GET `path`; unknown paths get a 404.
    void route(const std::string& path, Response response) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(response);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    /// Paths requested so far, in arrival order.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    /// A local port with nothing listening on it (bound, read and closed again).
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            handlers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Sleeps in small steps so a stopping server is not held up.
    void pause(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    bool sendAll(int fd, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;  // the client went away
            done += size_t(n);
        }
        return true;
    }

    void serve(int fd) {
        std::string request;
        char buf[1024];
        while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Response r{404, "not found"};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
        }
        if (r.hang) {
            pause(60000);
            ::close(fd);
            return;
        }
        std::string reason = r.status == 200 ? "OK" : r.status == 404 ? "Not Found" : "Status";
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason +
                           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        head += r.chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                          : "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n";
        bool ok = sendAll(fd, head);
        size_t pieces = size_t(std::max(1, r.pieces));
        size_t step = (r.body.size() + pieces - 1) / pieces;
        const size_t sent = r.cutAfter >= 0 ? std::min(r.body.size(), size_t(r.cutAfter)) : r.body.size();
        for (size_t at = 0; ok && at < sent; at += step) {
            std::string part = r.body.substr(at, std::min(step, sent - at));
            if (r.chunked) {
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", part.size());
                part = size + part + "\r\n";
            }
            ok = sendAll(fd, part);
            if (r.pieceDelayMs > 0) pause(r.pieceDelayMs);
        }
        if (ok && r.chunked) sendAll(fd, "0\r\n\r\n");
        ::close(fd);
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> handlers_;
    std::map<std::string, Response> routes_;
    std::vector<std::string> requests_;
};

}  // namespace pb::test
