#pragma once

#include "runtime/display/Image.h"

#include <memory>
#include <string>
#include <string_view>

namespace vellmoor {

class Main;
class TweetANE;

/// Shares a message about the game that ends with the store link, when there is an app server: on Android with a
/// picture through the share extension, on iOS and Windows as text through the app server's share page in the
/// browser.
class MyTweet {
public:
    MyTweet(std::string domain, std::string appName, std::string appPrefix);
    ~MyTweet();

    /// `str` is the occasion's text, "" from the settings.
    void _send_for_image(const std::string& str, const ImagePtr& bitmapdata);
    void _send_for_image_movie(const std::string& str, const ImagePtr& bitmapdata, const std::string& movie_url);
    void _send_for_movie(const std::string& str, const std::string& movie_url);
    [[nodiscard]] std::string get_ad_id() const { return {}; }

    /// The app name, the text and the store link, a line each; without an app server, no store link.
    [[nodiscard]] std::string message(const std::string& str) const;
    /// UTF-8 bytes escaped as a query value: letters, digits and @-_.*+/ stay.
    [[nodiscard]] static std::string escape(std::string_view text);

    const std::string domain;
    const std::string appName;
    /// The store-redirect link's path segment.
    const std::string appPrefix;

private:
    void share(const std::string& text, const ImagePtr& picture);

    std::unique_ptr<TweetANE> tweetANE;
};

} // namespace vellmoor
