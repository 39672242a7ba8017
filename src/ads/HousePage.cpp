/*
 * Loads a web page, judges it by its title and shows it only once it has passed. The path runs
 * from _start through makeView and load to the view's own signals, which end in onComplete or
 * onFailed and so in one call to the screen. ngFlg and compFlg together record whether the page is
 * good, and StartFlg whether it may be seen, so a page can finish loading out of sight and wait.
 * The functions in the house namespace hold the rules for titles, links and sizes.
 */
#include "ads/HousePage.h"

#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "runtime/services/WebView.h"
#include "system/Main.h"
#include "system/MainShori.h"
#include "system/util/MyUtil.h"

#include <algorithm>
#include <cctype>

namespace vellmoor {
namespace house {

namespace {

std::string lower(std::string_view text) {
    std::string made(text);
    // The byte passes as unsigned because std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII text.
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
    // Whatever stands before the last '@' is user information, so a host name written there is not
    // taken for the host.
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 host has colons of its own, so it is left whole, with its port if it has
    // one.
    if (const auto port = authority.rfind(':'); port != std::string::npos && authority.find(']') == std::string::npos)
        authority.erase(port);
    return lower(authority);
}

} // namespace

std::string forTheLog(std::string_view title) {
    // A page's title may be as long as the page: the log takes its start, cut on a character's first byte.
    constexpr std::size_t most = 200;
    if (title.size() <= most) return std::string(title);
    // Steps back over UTF-8 continuation bytes. In a title of three-byte characters, byte 200 is
    // the last byte of the character that starts at 198, so the cut falls at 198 and 66 characters
    // remain.
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
    return std::string(title.substr(0, cut)) + "…";
}

bool isFailedTitle(std::string_view title) {
    if (title.empty()) return true;
    for (const std::string_view marker : {"404", "Not", "ページが"}) {
        // The match is case-sensitive and ignores word limits: a page titled "Notes" counts as
        // failed, so the title of a good page must not contain a marker.
        if (title.find(marker) != std::string_view::npos) return true;
    }
    return false;
}

bool staysInView(const std::string& target, std::string_view clickHost) {
    // hostOf gives an empty string for other schemes, which would otherwise equal an empty
    // setting.
    if (clickHost.empty()) return false;
    return hostOf(target) == lower(clickHost);
}

int airVersion(Main& main) {
    const auto descriptor = main.platform.device.readBundled("assets/app.xml");
    if (!descriptor) return 0;
    const auto start = descriptor->find("xmlns=\"");
    if (start == std::string::npos) return 0;
    // 7 is the length of the searched text, so the name starts just after its opening quote.
    const auto end = descriptor->find('"', start + 7);
    if (end == std::string::npos) return 0;
    const auto name = descriptor->substr(start + 7, end - start - 7);
    const auto last = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    int version = 0;
    std::size_t digits = 0;
    for (const char c : last) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Six digits at most keep the sum well inside an int.
        if (++digits > 6) return 0;
        version = version * 10 + (c - '0');
    }
    // A part that is not a whole number is not a version.
    return digits > 0 && digits == last.size() ? version : 0;
}

std::unique_ptr<WebView> makeWebView(Main& main) {
    return main.platform.webViews ? main.platform.webViews->make() : nullptr;
}

std::string cacheBusted(Main& main, const std::string& address) {
    // The text joins on with '&', so the address has to carry a query already.
    return address + "&xram=" + std::to_string(MyUtil::xGetRandom(main.platform.device, 1, 1000));
}

std::string withoutCacheBuster(const std::string& address) {
    const auto at = address.find("&xram=");
    return at == std::string::npos ? address : address.substr(0, at);
}

bool leavesForBrowser(const std::string& current, const std::string& target, const std::string& base,
                      const std::string& loaded) {
    // Once the view has moved away from the address it loaded, this is false and further links
    // open inside the view. A target equal to the bare address is a reload, not a link to
    // elsewhere.
    return current == loaded && withoutCacheBuster(current) == base && target != current && target != base;
}

VisibleSize visibleSize(Main& main) {
    VisibleSize size;
    if (isWindows(main)) return size;
    const auto screen = main.platform.device.screen();
    if (screen.width <= 0 || screen.height <= 0) return size;
    const double ratio = static_cast<double>(screen.height) / screen.width;
    const double stageRatio = static_cast<double>(Main::stageHeight) / Main::stageWidth;
    // The stage's ratio is 960 / 640 = 1.5. A screen of 1536 x 2048 has 1.33 and widens the stage
    // to 1536 * 960 / 2048 = 720; one of 1080 x 2160 has 2 and lengthens it to 2160 * 640 / 1080 =
    // 1280.
    if (ratio < stageRatio) {
        size.width = static_cast<int>(screen.width * static_cast<double>(Main::stageHeight) / screen.height);
    } else if (ratio > stageRatio) {
        size.height = static_cast<int>(screen.height * static_cast<double>(Main::stageWidth) / screen.width);
    }
    return size;
}

} // namespace house

HousePage::HousePage(Main& main, Stage& stage, HouseScreen& screen, std::string adUrl, Keeping keeping,
                     std::string_view traceName)
    : adUrl(std::move(adUrl)), main(main), stage(stage), screen(screen), keeping(keeping), traceName(traceName) {}

HousePage::~HousePage() = default;

void HousePage::makeView() {
    if (view) return;
    view = house::makeWebView(main);
    // The flags describe the present view, so a new one starts with nothing loaded, whatever the
    // last one reached.
    ngFlg = 99;
    compFlg = 0;
    if (!view) return;
    park();
    events.push_back(view->onError.connect([this](const std::string& why) { onFailed(why); }));
    events.push_back(view->onComplete.connect([this] { onComplete(); }));
    events.push_back(view->onLocationChanging.connect([this](LocationChange& change) { onLocationChanging(change); }));
}

void HousePage::place(int x, int y, int width, int height) {
    setFlg = 1;
    adX = x;
    adY = y;
    adW = width;
    adH = height;
}

void HousePage::show() {
    if (!view) return;
    view->attach(stage);
    view->setViewport(
        {static_cast<double>(adX), static_cast<double>(adY), static_cast<double>(adW), static_cast<double>(adH)});
}

void HousePage::park() {
    if (!view) return;
    view->detach();
    view->setViewport({static_cast<double>(adX), keeping.parkedY, static_cast<double>(adW), static_cast<double>(adH)});
}

void HousePage::load() {
    adUrl_ram = house::cacheBusted(main, adUrl);
    // While this is 0, onLocationChanging sends nothing to the browser, so the load's own
    // navigation and its redirects pass.
    compFlg = 0;
    // A device without web views ends here as a failed page, so the screen still hears of it.
    if (!view || !view->load(adUrl_ram)) onFailed("the page could not be loaded");
}

void HousePage::_start() {
    makeView();
    StartFlg = 1;
    if (goodPage()) {
        show();
        screen._complete();
        return;
    }
    // The view keeps out of sight until a good page is to be shown.
    park();
    load();
}

void HousePage::_stop() {
    StartFlg = 0;
    if (keeping.perShowing) {
        _deleteWebView();
    } else {
        park();
    }
}

void HousePage::_chudan() {
    if (!view) return;
    // A view for one showing drops what it still loads; a kept one goes on loading out of sight.
    if (keeping.perShowing) view->stop();
    park();
}

void HousePage::_onActive() {
    // A failed page is tried again even while the screen is closed. At 99 neither branch applies,
    // which leaves a first load undisturbed.
    if (ngFlg == 1 && setFlg == 1) {
        makeView();
        load();
    } else if (StartFlg == 1 && goodPage()) {
        show();
    }
}

void HousePage::_deleteWebView() {
    // Disconnected first, so that stopping the view cannot call back into this holder.
    events.clear();
    if (view) view->stop();
    view.reset();
}

void HousePage::onComplete() {
    const auto title = view->title();
    if (house::isFailedTitle(title)) return onFailed("title: " + house::forTheLog(title));
    ngFlg = 0;
    compFlg = 1;
    // A page that finishes after the screen closed stays parked; the next _start finds it good and
    // shows it without loading.
    if (StartFlg == 1) {
        show();
        screen._complete();
    }
}

void HousePage::onFailed(const std::string& why) {
    main.platform.device.log(traceName + ": " + why);
    ngFlg = 1;
    park();
    screen._error(); // may dispose of the view: nothing of it is touched after this
}

void HousePage::onLocationChanging(LocationChange& change) {
    if (house::staysInView(change.location, main.platform.device.setting("adClickHost"))) return;
    if (compFlg == 1 && house::leavesForBrowser(view->location(), change.location, adUrl, adUrl_ram)) {
        change.preventDefault();
        MyUtil::webOpen(main.platform.device, change.location);
    }
}

} // namespace vellmoor
