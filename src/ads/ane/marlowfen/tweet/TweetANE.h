#pragma once

#include "runtime/display/Image.h"
#include "runtime/services/Extensions.h"

#include <functional>
#include <string>
#include <string_view>

namespace vellmoor {

/// The app's side of the native share extension: one operation per native function, each answering the native
/// result as text or the error's message, none letting an error out. Any status event of the extension is its order
/// to end the app at once.
class TweetANE {
public:
    static constexpr std::string_view contextId = "ane.marlowfen.tweet.TweetANE";

    /// `exitNow` ends the app without saving. On a device without extensions every later call fails quietly.
    TweetANE(Extensions* extensions, std::function<void(std::string_view)> log, std::function<void()> exitNow);

    std::string tweet_img(const std::string& text, const ImagePtr& bitmapData);
    std::string tweet_text(const std::string& text);
    std::string get_adid();
    std::string get_api_level();
    std::string job_set(int msec);
    std::string cancel_job();

private:
    std::string send(std::string_view operation, std::string_view function, const std::vector<ExtensionValue>& args);

    Extensions* extensions;
    std::function<void(std::string_view)> log;
};

} // namespace vellmoor
