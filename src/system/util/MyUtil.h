#pragma once

#include <cstdint>
#include <string>

namespace vellmoor {

class Device;
class Node;
struct Point;

/// Small things that several parts of the game share: a random integer, the system browser, the store-review page.
class MyUtil {
public:
    MyUtil() = delete;

    /// A whole number from `nMin` to `nMax`, both included, each equally likely, from the device's generator. Bounds
    /// given the wrong way round are swapped.
    [[nodiscard]] static std::int32_t xGetRandom(Device& device, std::int32_t nMin, std::int32_t nMax);

    /// Opens an address in the system's browser. A failure leaves the game as it was and is only logged.
    static void webOpen(Device& device, const std::string& url);

    /// Where the object's own origin lies on the stage, through every transformation of it and its ancestors.
    [[nodiscard]] static Point getGlobalPoint(const Node& obj);

    /// The app server's store-review page for this app; "" while no server is set.
    [[nodiscard]] static std::string reviewAddress(const std::string& domain, int appID);
    /// Opens the store-review page. Nothing is opened while no server is set.
    static void _review(Device& device, const std::string& domain, int appID);
};

} // namespace vellmoor
