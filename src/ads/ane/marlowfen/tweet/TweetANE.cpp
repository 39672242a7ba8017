/*
 * Turns share, id and job requests into native calls and hands back the answer as text. The public
 * operations just pack their arguments; send adds the context, traces the call and turns an
 * exception into its message. A caller therefore receives results and failures through the same
 * string.
 */
#include "ads/ane/marlowfen/tweet/TweetANE.h"

namespace vellmoor {

// The status handler is registered before the first call goes out, so an event raised by that call
// already finds it.
TweetANE::TweetANE(Extensions* extensions, std::function<void(std::string_view)> log, std::function<void()> exitNow)
    : extensions(extensions), log(std::move(log)) {
    if (extensions) {
        extensions->onStatus(contextId, [exitNow = std::move(exitNow)](const std::string&, const std::string&) {
            if (exitNow) exitNow();
        });
    }
    send("adid_init", "adid_func", {std::string("adid_init")});
}

std::string TweetANE::send(std::string_view operation, std::string_view function,
                           const std::vector<ExtensionValue>& args) {
    log("TweetANE " + std::string(operation));
    try {
        // Thrown inside the try so that a device without extensions is logged and answered like a
        // failed call.
        if (!extensions) throw ExtensionError("no native extensions on this device");
        auto result = extensions->call(contextId, function, args);
        log("TweetANE " + std::string(operation) + " sent");
        return result;
    } catch (const std::exception& error) {
        log("TweetANE " + std::string(operation) + " failed: " + error.what());
        return error.what();
    }
}

std::string TweetANE::tweet_img(const std::string& text, const ImagePtr& bitmapData) {
    if (!bitmapData) {
        log("TweetANE tweet_img failed: no picture");
        return "no picture";
    }
    return send("tweet_img", "tweet",
                {text, bitmapData, static_cast<int>(bitmapData->width()), static_cast<int>(bitmapData->height()),
                 std::string("png")});
}

std::string TweetANE::tweet_text(const std::string& text) {
    return send("tweet_text", "tweet", {text});
}
std::string TweetANE::get_adid() {
    return send("get_adid", "adid_func", {std::string("adid_get")});
}
std::string TweetANE::get_api_level() {
    return send("get_api_level", "adid_func", {std::string("api_level")});
}
std::string TweetANE::job_set(int msec) {
    return send("job_set", "job", {std::string("job_set"), msec});
}
std::string TweetANE::cancel_job() {
    // The 0 fills the place where job_set passes its msec.
    return send("cancel_job", "job", {std::string("job_cancel"), 0});
}

} // namespace vellmoor
