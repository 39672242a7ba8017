#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace vellmoor {

/// An HTTP server on 127.0.0.1 only, on a port of the system's choosing, that answers until the test ends.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server);
        server.set_read_timeout(2, 0);
        server.set_write_timeout(2, 0);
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

/// A loopback port that nothing listens on, so that a connection to it is refused.
inline int refusingPort() {
    httplib::Server probe;
    return probe.bind_to_any_port("127.0.0.1"); // closed again when the probe goes
}

} // namespace vellmoor
