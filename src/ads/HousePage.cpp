#include "ads/HousePage.h"

#include "runtime/Platform.h"
#include "runtime/services/Device.h"
#include "runtime/services/WebView.h"
#include "system/Main.h"

#include <algorithm>
#include <cctype>

namespace vellmoor::house {

namespace {

std::string lower(std::string_view text) {
    std::string made(text);
    std::ranges::transform(made, made.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return made;
}

/// The host of an http or https address, in lower case; "" for any other address.
std::string hostOf(const std::string& address) {
    const auto colon = address.find("://");
    if (colon == std::string::npos) return {};
    const auto scheme = lower(std::string_view(address).substr(0, colon));
    if (scheme != "http" && scheme != "https") return {};
    auto authority = address.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const auto port = authority.rfind(':'); port != std::string::npos && authority.find(']') == std::string::npos)
        authority.erase(port);
    return lower(authority);
}

} // namespace

bool isFailedTitle(std::string_view title) {
    if (title.empty()) return true;
    for (const std::string_view marker : {"404", "Not", "ページが"}) {
        if (title.find(marker) != std::string_view::npos) return true;
    }
    return false;
}

bool staysInView(const std::string& target, std::string_view clickHost) {
    if (clickHost.empty()) return false;
    return hostOf(target) == lower(clickHost);
}

int airVersion(Main& main) {
    const auto descriptor = main.platform.device.readBundled("assets/app.xml");
    if (!descriptor) return 0;
    const auto start = descriptor->find("xmlns=\"");
    if (start == std::string::npos) return 0;
    const auto end = descriptor->find('"', start + 7);
    if (end == std::string::npos) return 0;
    const auto name = descriptor->substr(start + 7, end - start - 7);
    const auto last = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    int version = 0;
    std::size_t digits = 0;
    for (const char c : last) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        if (++digits > 6) return 0;
        version = version * 10 + (c - '0');
    }
    // A part that is not a whole number is not a version.
    return digits > 0 && digits == last.size() ? version : 0;
}

std::unique_ptr<WebView> makeWebView(Main& main) {
    return main.platform.webViews ? main.platform.webViews->make() : nullptr;
}

std::string withoutCacheBuster(const std::string& address) {
    const auto at = address.find("&xram=");
    return at == std::string::npos ? address : address.substr(0, at);
}

} // namespace vellmoor::house
