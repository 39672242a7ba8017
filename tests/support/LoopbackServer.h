#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

namespace vellmoor {

/// An HTTP server on 127.0.0.1 only, on a port of the system's choosing, that answers until the test ends.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server);
        server.set_read_timeout(2, 0);
        server.set_write_timeout(2, 0);
        server.set_keep_alive_max_count(1); // so that stopping waits for no idle connection
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
};

/// A socket bound to a loopback port of the system's choosing, listening or not. A test whose port could not be had
/// fails at once rather than aim at port 0.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) : descriptor(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            (listening && ::listen(descriptor, 4) != 0) ||
            ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            const int error = errno;
            if (descriptor >= 0) ::close(descriptor);
            throw std::system_error(error, std::generic_category(), "a loopback port for the test");
        }
        port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { ::close(descriptor); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int port = 0;

private:
    int descriptor;
};

/// A loopback port that nothing listens on, so that a connection to it is refused.
inline int refusingPort() {
    return LoopbackSocket(false).port; // bound but never listening, and now free again
}

/// A loopback port that takes connections and never answers them.
class SilentPort {
public:
    [[nodiscard]] int port() const { return socket.port; }

private:
    LoopbackSocket socket{true};
};

} // namespace vellmoor
