/*
 * Turns advert operations into named calls with positional arguments on the native extension. The
 * operations all go through send, which logs around the call and turns a std::exception from it
 * into a returned string, so callers need no handler of their own. Construction is different: it
 * throws when the device has no extensions.
 */
#include "ads/ane/marlowfen/adx/AdXANE.h"

namespace vellmoor {

namespace {
// The null check has to happen before the pointer is dereferenced in the initialiser list; the
// constructor's body would be too late for it.
Extensions& required(Extensions* extensions) {
    if (!extensions) throw ExtensionError("no native extensions on this device");
    return *extensions;
}

// Fixes the order of the twelve arguments. The screen size goes before the stage size here, the
// reverse of the parameters of init and init_debug. All four are int, so a swapped pair would
// compile without a word.
std::vector<ExtensionValue> initArgs(const std::string& bannerID, const std::string& rectanID,
                                     const std::string& interID, bool useBanner, bool useRectan, bool useInter,
                                     const std::string& bannerDotti, bool debug, int screenWidth, int screenHeight,
                                     int stageWidth, int stageHeight) {
    return {bannerID,    rectanID, interID,     useBanner,    useRectan,  useInter,
            bannerDotti, debug,    screenWidth, screenHeight, stageWidth, stageHeight};
}
} // namespace

AdXANE::AdXANE(Extensions* extensions, std::function<void(std::string_view)> log)
    : extensions(required(extensions)), log(std::move(log)) {}

// `operation` is the name written to the log and `function` the one the extension is called by;
// they differ for init_debug, onActive and onChudan. The returned string is the extension's answer
// or, after a failure, the error's text, and the log line tells which.
std::string AdXANE::send(std::string_view operation, std::string_view function,
                         const std::vector<ExtensionValue>& args) {
    log("AdXANE " + std::string(operation));
    try {
        auto result = extensions.call(contextId, function, args);
        log("AdXANE " + std::string(operation) + " sent");
        return result;
    } catch (const std::exception& error) {
        log("AdXANE " + std::string(operation) + " failed: " + error.what());
        return error.what();
    }
}

std::string AdXANE::init(const std::string& bannerID, const std::string& rectanID, const std::string& interstisalID,
                         bool useBanner, bool useRectan, bool useInter, const std::string& bannerDotti, int stageWidth,
                         int stageHeight, int screenWidth, int screenHeight) {
    log("AdXANE screen " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight));
    return send("init", "init",
                initArgs(bannerID, rectanID, interstisalID, useBanner, useRectan, useInter, bannerDotti, false,
                         screenWidth, screenHeight, stageWidth, stageHeight));
}

// Calls the extension's "init" too; the debug value, true in eighth place, makes the difference.
std::string AdXANE::init_debug(const std::string& bannerID, const std::string& rectanID,
                               const std::string& interstisalID, bool useBanner, bool useRectan, bool useInter,
                               const std::string& bannerDotti, int stageWidth, int stageHeight, int screenWidth,
                               int screenHeight) {
    log("AdXANE screen " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight));
    return send("init_debug", "init",
                initArgs(bannerID, rectanID, interstisalID, useBanner, useRectan, useInter, bannerDotti, true,
                         screenWidth, screenHeight, stageWidth, stageHeight));
}

std::string AdXANE::startBanner() {
    return send("startBanner", "startBanner", {std::string("dummy")});
}
std::string AdXANE::stopBanner() {
    return send("stopBanner", "stopBanner", {});
}
// The three numbers are matched by position, and no height is sent.
std::string AdXANE::startRectan(int x, int y, int width) {
    return send("startRectan", "startRectan", {x, y, width});
}
std::string AdXANE::stopRectan() {
    return send("stopRectan", "stopRectan", {});
}
// The extension knows this as "onStart" and onChudan as "onStop", while the log shows the method
// names.
std::string AdXANE::onActive() {
    return send("onActive", "onStart", {std::string("dummy")});
}
std::string AdXANE::onChudan() {
    return send("onChudan", "onStop", {std::string("dummy")});
}

} // namespace vellmoor
