#pragma once

#include "runtime/services/Clock.h"
#include "runtime/services/Http.h"
#include "runtime/services/WebView.h"

#include <cstddef>
#include <memory>

namespace vellmoor {

/// Web views of a desktop or headless device: pages fetched through the device's web, laid out without scripts and
/// painted with Cairo and Pango into a picture on the stage's overlay. They show a page's title, text, colours,
/// borders, pictures (PNG) and links; a tapped link is offered to the location-changing listeners and otherwise
/// followed in the view. Only http and https are read, for pages, redirects and pictures alike.
class PageViews final : public WebViews {
public:
    struct Limits {
        std::size_t maxPage = 512U << 10U;
        std::size_t maxPicture = 1U << 20U;
        int maxPictureSide = 2048;
        int maxPictures = 32;
        /// From the start of a load to its page and pictures.
        Milliseconds loadTime = 10000;
    };

    PageViews(Http& http, Limits limits) : http(http), limits(limits) {}
    explicit PageViews(Http& http) : PageViews(http, Limits{}) {}

    [[nodiscard]] std::unique_ptr<WebView> make() override;

private:
    Http& http;
    Limits limits;
};

/// Whether an address is one that a web view may read: http or https with a host.
[[nodiscard]] bool isWebAddress(const std::string& address);
/// The host of an http or https address, in lower case, without user or port; "" for any other.
[[nodiscard]] std::string hostOf(const std::string& address);

} // namespace vellmoor
