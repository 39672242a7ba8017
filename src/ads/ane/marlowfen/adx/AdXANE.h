#pragma once

#include "runtime/services/Extensions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor {

/// The app's side of the native advert extension: one operation per native function. Each traces its call to the
/// debug log and answers the native result as text, or the error's message; none lets an error out.
class AdXANE {
public:
    static constexpr std::string_view contextId = "ane.marlowfen.adx.AdXANE";

    /// Throws `ExtensionError` when the device has no extensions at all, so that no context can be made.
    AdXANE(Extensions* extensions, std::function<void(std::string_view)> log);

    std::string init(const std::string& bannerID, const std::string& rectanID, const std::string& interstisalID,
                     bool useBanner, bool useRectan, bool useInter, const std::string& bannerDotti, int stageWidth,
                     int stageHeight, int screenWidth, int screenHeight);
    std::string init_debug(const std::string& bannerID, const std::string& rectanID, const std::string& interstisalID,
                           bool useBanner, bool useRectan, bool useInter, const std::string& bannerDotti,
                           int stageWidth, int stageHeight, int screenWidth, int screenHeight);
    std::string startBanner();
    std::string stopBanner();
    std::string startRectan(int x, int y, int width);
    std::string stopRectan();
    std::string onActive();
    std::string onChudan();

private:
    std::string send(std::string_view operation, std::string_view function, const std::vector<ExtensionValue>& args);

    Extensions& extensions;
    std::function<void(std::string_view)> log;
};

} // namespace vellmoor
