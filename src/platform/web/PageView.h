#pragma once

#include "platform/web/PageTamer.h"
#include "platform/web/PageWork.h"
#include "runtime/services/Clock.h"
#include "runtime/services/Http.h"
#include "runtime/services/WebView.h"

#include <cstddef>
#include <memory>

namespace vellmoor {

/// Web views of a desktop or headless device: pages fetched through the device's web, laid out without scripts and
/// painted with Cairo and Pango into a picture on the stage's overlay. They show a page's title, text, colours,
/// borders, pictures (PNG) and links; a tapped link is offered to the location-changing listeners and otherwise
/// followed in the view, and a page taller than the view scrolls by a drag or the wheel. Only http and https are read,
/// for pages, redirects and pictures alike. A page is read, laid out and drawn into a picture at the screen's scale
/// on a thread of its own, within bounds of its size and shape (`PageBounds`), in steps that each end soon; the frame
/// thread only shows that picture, scrolled, and finds a tapped link among the boxes drawn. So no page holds up a
/// frame. The host calls `poll` once a frame to take in what is ready.
class PageViews final : public WebViews {
public:
    struct Limits {
        std::size_t maxPage = 512U << 10U;
        std::size_t maxPicture = 1U << 20U;
        int maxPictureSide = 2048;
        int maxPictures = 32;
        /// Bytes of all the decoded pictures of a page together.
        std::size_t maxPicturesDecoded = 64U << 20U;
        /// The picture of a page holds its top, this many views high and within these bytes; the rest is cut.
        int screensOfPage = 8;
        std::size_t maxPictureOfPage = 48U << 20U;
        /// Distinct z-indices of positioned elements: the page is drawn once for each.
        int maxLayers = 16;
        /// From the start of a load to its page and pictures.
        Milliseconds loadTime = 10000;
        PageBounds bounds;
        /// The layout's work, as the sum over elements of 3 to the power of the tables around each.
        double layoutBudget = 1e6;
    };

    PageViews(Http& http, Limits limits) : http(http), limits(limits) {}
    explicit PageViews(Http& http) : PageViews(http, Limits{}) {}

    [[nodiscard]] std::unique_ptr<WebView> make() override;

    /// Hands the views what the worker has read or laid out for them.
    void poll();
    /// Pages that are being read or laid out for a view.
    [[nodiscard]] std::size_t pending() const;

private:
    Http& http;
    Limits limits;
    PageWork work;
};

/// Whether an address is one that a web view may read: http or https with a host.
[[nodiscard]] bool isWebAddress(const std::string& address);
/// The host of an http or https address, in lower case, without user or port; "" for any other.
[[nodiscard]] std::string hostOf(const std::string& address);

} // namespace vellmoor
