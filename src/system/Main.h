#pragma once

#include "runtime/App.h"
#include "runtime/display/Clip.h"
#include "system/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace vellmoor {

struct Platform;
class Ad;
class AdManager;
class BitmapDataMaster;
class MyClickManager;
class MyDB;
class MyFileObject;
class MyTweet;
class Pro;
class SceneController;
class SoundMaster;
class TextManager;
class VideoRewards;

/// The app's root display object, made once a launch: it holds the settings and the game's constants, creates and owns
/// every app-wide service, writes the first-run save, and opens the title. Everything else reaches it through
/// `getInstance` and reads its fields directly.
class Main final : public Clip {
public:
    /// How the scenes are made; only Main.cpp names their classes.
    using SceneRegistrar = std::function<void(SceneController&)>;

    /// The host names come from the installation's settings; without them no request leaves the machine.
    explicit Main(Platform& platform, const SceneRegistrar& registerScenes = {});
    ~Main() override;

    /// Null while the fields are still being set up, and once the app has been dropped.
    [[nodiscard]] static Main* getInstance();

    /// Called once, right before the first scene is built: the model builds its tables from the loaded texts.
    void _start();

    void call_zengamen_ok() {}
    void call_zengamen_ng();
    void call_zengamen_stop(int flg);
    void call_appJisha_stop(int flg);

    Platform& platform;

    // Settings.
    const std::string domain;
    static constexpr int appID = 31;
    const std::string appName = "Vellmoor";
    const std::string appPrefix = "dova";
    const std::string vNo = "1.0.0";
    const std::string push_domain;
    const std::string push_client_id = "1";

    // Layout and frame rate.
    static constexpr int stageWidth = 640;
    static constexpr int stageHeight = 960;
    int displayWidth = 640;
    int displayHeight = 960;
    int fps = 20;
    int chudanFlg = 0;

    // The game's constants.
    static constexpr double max_houchi_time = 10800;
    /// Seconds away from which the idle-earnings popup is offered.
    static constexpr int houchi_minutes = 60;
    /// Milliseconds between rewarded videos.
    static constexpr int douga_minutes = 1200000;
    static constexpr int max_setsubi = 15;
    static constexpr int max_lv = 2000;
    static constexpr int rank_up = 25;
    static constexpr int max_stage = 5;
    static constexpr int max_fukkou = 17;
    static constexpr int max_town = 30;
    static constexpr int debugFlg = 0;
    static constexpr int debugBairitsu = 1;

    // Services, created in this order.
    std::unique_ptr<MyFileObject> so;
    const std::string push_app_id = "mf-" + appPrefix;
    std::unique_ptr<MyDB> myDB;
    VideoRewards* videoRewards = nullptr;
    std::unique_ptr<AdManager> adManager;
    Ad* ad_fotter = nullptr;
    Ad* ad_rectan360 = nullptr;
    Ad* ad_rectan450 = nullptr;
    Ad* inter_600_500 = nullptr;
    std::unique_ptr<SceneController> sceneController;
    std::unique_ptr<MyTweet> myTW;
    std::unique_ptr<MyClickManager> myClickManager;
    std::unique_ptr<Pro> pro;
    std::unique_ptr<SoundMaster> soundMaster;
    std::unique_ptr<BitmapDataMaster> bitmapDataMaster;
    std::unique_ptr<TextManager> textManager;

private:
    std::vector<Connection> lifeCycle;
};

/// Runs the game on a host: what main.cpp, the driver and the scenario tests hand to their host. Tests may put
/// scenes of their own in place of the game's.
[[nodiscard]] GameEntry gameEntry(Main::SceneRegistrar registerScenes = {});

} // namespace vellmoor
