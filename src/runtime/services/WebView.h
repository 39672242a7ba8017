#pragma once

#include "runtime/Geometry.h"
#include "runtime/Signal.h"

#include <memory>
#include <string>

namespace vellmoor {

class Stage;

/// A navigation that the page is about to make. A listener that cancels it keeps the view where it is.
struct LocationChange {
    std::string location;
    bool cancelled = false;

    void preventDefault() { cancelled = true; }
};

/// A page of the web shown over the stage in a rectangle of stage units. It only ever reads http and https addresses
/// and runs no scripts. Destroying it disposes of it: whatever it still loads is dropped.
class WebView {
public:
    virtual ~WebView() = default;

    /// Shows it on a stage, above the app's own objects; detached, it keeps its page but shows nothing.
    virtual void attach(Stage& stage) = 0;
    virtual void detach() = 0;
    [[nodiscard]] virtual bool attached() const = 0;

    virtual void setViewport(const Rect& area) = 0;
    [[nodiscard]] virtual Rect viewport() const = 0;

    /// Starts loading an address; false, and no event, when it cannot be loaded at all.
    virtual bool load(const std::string& address) = 0;
    /// Drops a load under way; the page shown stays.
    virtual void stop() = 0;

    /// The loaded page's title, "" without one.
    [[nodiscard]] virtual std::string title() const = 0;
    /// The address of the page shown or being loaded.
    [[nodiscard]] virtual std::string location() const = 0;

    /// A link of the page was followed; emitted before the view leaves its page.
    Signal<LocationChange&> onLocationChanging;
    /// A page has loaded with its pictures, whatever the server's status.
    Signal<> onComplete;
    /// No page came: no host, a refused connection, no answer in time, or an answer too large.
    Signal<const std::string&> onError;
};

/// Makes web views; a device without them has none.
class WebViews {
public:
    virtual ~WebViews() = default;

    [[nodiscard]] virtual std::unique_ptr<WebView> make() = 0;
};

} // namespace vellmoor
