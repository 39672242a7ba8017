#pragma once

#include <string>

namespace vellmoor {

/// Shares a message about the game, with a picture where the platform can take one.
class MyTweet {
public:
    MyTweet(std::string domain, std::string appName, std::string appPrefix)
        : domain(std::move(domain)), appName(std::move(appName)), appPrefix(std::move(appPrefix)),
          linkPath("mf-" + this->appPrefix) {}

    const std::string domain;
    const std::string appName;
    const std::string appPrefix;
    /// The store-redirect link's path segment.
    const std::string linkPath;
};

} // namespace vellmoor
