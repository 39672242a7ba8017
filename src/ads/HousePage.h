#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vellmoor {

class Main;
class WebView;

/// What the house promotions share: how a page of the app server is judged and where its links go.
namespace house {

/// An empty title, or one that carries an error marker anywhere: the server's error pages.
[[nodiscard]] bool isFailedTitle(std::string_view title);

/// A navigation to the advert network's click-through host (a setting) stays in the view. The host of the address
/// must be that host; an address that merely contains it does not count, and an empty setting matches nothing.
[[nodiscard]] bool staysInView(const std::string& target, std::string_view clickHost);

/// The display runtime's major version, from the last slash-separated part of the descriptor's namespace; 0 when it
/// cannot be read.
[[nodiscard]] int airVersion(Main& main);

/// A web view from the device; none when it has none.
[[nodiscard]] std::unique_ptr<WebView> makeWebView(Main& main);

/// Removes the "&xram=" cache-buster from an address.
[[nodiscard]] std::string withoutCacheBuster(const std::string& address);

} // namespace house
} // namespace vellmoor
