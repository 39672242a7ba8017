/*
 * Builds the text to share and hands it either to the share extension or to the device's browser.
 * The picture senders compose the text with message and pass it to share, which picks the route
 * from the device's manufacturer and operating system; _send_for_movie goes straight to the
 * extension. The extension wrapper exists only when the app root was known at construction, so
 * both places that use it test it first.
 */
#include "ads/MyTweet.h"

#include "ads/ane/marlowfen/tweet/TweetANE.h"
#include "runtime/Platform.h"
#include "runtime/services/Device.h"
#include "system/Main.h"

namespace vellmoor {

// The prefix is stored with "mf-" in front: "abc" becomes "mf-abc".
MyTweet::MyTweet(std::string domain, std::string appName, std::string prefix)
    : domain(std::move(domain)), appName(std::move(appName)), appPrefix("mf-" + std::move(prefix)) {
    if (auto* main = Main::getInstance()) {
        auto& device = main->platform.device;
        // Both callbacks hold a reference to the device service, which must therefore outlive this
        // object.
        tweetANE = std::make_unique<TweetANE>(
            main->platform.extensions, [&device](std::string_view line) { device.log(line); },
            [&device] { device.exit(0); });
    }
}

MyTweet::~MyTweet() = default;

std::string MyTweet::message(const std::string& str) const {
    // Without an app server there is no store link to give.
    if (domain.empty()) return appName + "\n" + str;
    return appName + "\n" + str + "\nGooglePlay→http://" + domain + "/" + appPrefix;
}

std::string MyTweet::escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view kept = "@-_.*+/";
    std::string result;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            kept.find(static_cast<char>(c)) != std::string_view::npos) {
            result.push_back(static_cast<char>(c));
        } else {
            // A space, 0x20, becomes %20, and a three-byte UTF-8 character becomes nine
            // characters. The byte is unsigned, so c >> 4 stays within 0 to 15; a negative value
            // would index outside the table.
            result += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return result;
}

void MyTweet::share(const std::string& text, const ImagePtr& picture) {
    auto* main = Main::getInstance();
    if (!main) return;
    auto& device = main->platform.device;
    try {
        const bool browser = device.manufacturer().find("iOS") != std::string::npos ||
                             device.operatingSystem().find("Windows") != std::string::npos;
        if (!browser) {
            if (tweetANE) tweetANE->tweet_img(text, picture);
            return;
        }
        // Without an app server there is no share page, and nothing leaves the machine.
        if (domain.empty()) {
            device.log("share: no app server is configured");
            return;
        }
        // Only the text travels this way; the picture is dropped. Escaping keeps an & or a line
        // break in the text from ending the in_msg value early.
        device.openBrowser("http://" + domain + "/api_v1/tw_common.php?in_msg=" + escape(text));
    } catch (const std::exception& error) {
        // A failed share ends as a log line and does not reach the caller.
        device.log(std::string("share: ") + error.what());
    }
}

void MyTweet::_send_for_image(const std::string& str, const ImagePtr& bitmapdata) {
    share(message(str), bitmapdata);
}

void MyTweet::_send_for_image_movie(const std::string& str, const ImagePtr& bitmapdata, const std::string& movie_url) {
    share(message(str) + "\n\n" + movie_url, bitmapdata);
}

void MyTweet::_send_for_movie(const std::string& str, const std::string& movie_url) {
    if (tweetANE) tweetANE->tweet_text(message(str) + "\n\n" + movie_url);
}

} // namespace vellmoor
