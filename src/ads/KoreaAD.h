#pragma once

#include "runtime/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace vellmoor {

class Ad;
class AdXANE;
class Main;
class Node;
class Picture;

/// Holds the state of the app's one native banner and one native rectangle advert and sends their shows and hides to
/// the advert extension. Several rectangle slots share the rectangle: the slot that started or resumed it last owns it,
/// and only the owner hides it. On a Windows desktop no extension is called: coloured placeholders stand in, kept above
/// everything else the app draws.
class KoreaAD {
public:
    explicit KoreaAD(Main& main);
    ~KoreaAD();
    KoreaAD(const KoreaAD&) = delete;
    KoreaAD& operator=(const KoreaAD&) = delete;

    /// Declares the banner unit; the first declaration makes the extension wrapper, which throws when the device has no
    /// extensions.
    void admob_use_banner(const std::string& key, const std::string& basho = "bottom");
    void admob_use_rectangle(const std::string& key);
    /// Sends the one "init", before any show or hide.
    void admob_build(bool debug = false);

    void admob_start_banner();
    void admob_stop_banner();
    /// Places the rectangle at the anchor's stage position and displayed width, for this owner.
    void admob_start_rectangle(Ad& rectanAd, const Node& adPoint);
    void admob_start_rectangle2(Ad& rectanAd, int x, int y, int width);
    /// Hides the rectangle, only when `rectanAd` owns it.
    void admob_stop_rectangle(Ad& rectanAd);

    [[nodiscard]] bool windows() const { return windowsFlg; }
    [[nodiscard]] bool hasWrapper() const { return admob != nullptr; }

    bool admob_banner_start_flg = false;
    bool admob_rectan_start_flg = false;
    bool admob_banner_chudan_flg = false;
    bool admob_rectan_chudan_flg = false;
    /// The rectangle's owner; never cleared once set.
    Ad* rectanAd = nullptr;

    std::shared_ptr<Picture> banner_top_mc;
    std::shared_ptr<Picture> banner_bottom_mc;
    std::shared_ptr<Picture> rectan_mc;
    std::shared_ptr<Picture> inter_mc;

private:
    void makeWrapper();
    void _onActivate();
    void _onDeactivateHandler();
    void play_loop_win();
    [[nodiscard]] Picture& bannerPlaceholder() const;

    Main& main;
    std::unique_ptr<AdXANE> admob;
    std::string admob_banner_key;
    std::string admob_rectan_key;
    std::string admob_inter_key;
    bool admob_use_bannerFlg = false;
    bool admob_use_rectanFlg = false;
    bool admob_use_interFlg = false;
    std::string admob_banner_dotti = "bottom";
    bool windowsFlg = false;
    std::vector<Connection> connections;
};

} // namespace vellmoor
