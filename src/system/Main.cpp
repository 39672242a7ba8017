/*
 * Builds one launch of the game and takes it down again. Main's constructor runs in sequence
 * through platform set-up and life-cycle hooks, ads, scene control, the model, sound and pictures,
 * then the save's first-run values, and last the jump to the title. Later steps are handed what
 * earlier ones made, so they can't be reordered freely. GameApp puts Main on the host's stage and
 * reports its state, and gameEntry supplies the functions that launch the game or prepare a save.
 */
#include "system/Main.h"

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "ads/MyTweet.h"
#include "ads/VideoRewards.h"
#include "model/economy/BalanceTables.h"
#include "model/economy/Pro.h"
#include "model/scene/MainSceneBase.h"
#include "model/tassei/TasseiScene.h"
#include "powerroom/GameScene.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Clock.h"
#include "runtime/services/Device.h"
#include "system/MainShori.h"
#include "system/display/BitmapDataMaster.h"
#include "system/input/MyClickManager.h"
#include "system/scene/SceneController.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyDB.h"
#include "system/store/MyFileObject.h"
#include "system/store/ToolValues.h"
#include "system/text/TextManager.h"
#include "town/ZentaiScene.h"
#include "town/ending/EndingScene.h"
#include "town/title/TitleScene.h"

namespace vellmoor {

namespace {

Main* instance = nullptr;

/// The game's scenes. This is the one place that names their classes.
void registerGameScenes(SceneController& controller) {
    controller.registScence(Scene::GameScene, [] { return std::make_shared<GameScene>(); });
    controller.registScence(Scene::TitleScene, [] { return std::make_shared<TitleScene>(); });
    controller.registScence(Scene::ZentaiScene, [] { return std::make_shared<ZentaiScene>(); });
    controller.registScence(Scene::TasseiScene, [] { return std::make_shared<TasseiScene>(); });
    controller.registScence(Scene::EndingScene, [] { return std::make_shared<EndingScene>(); });
}

/// The pressed look of every button.
constexpr double pressedLightness = -0.3;

} // namespace

Main* Main::getInstance() {
    return instance;
}

// Members are initialised in the order the header declares them, so appPrefix is already set when
// the store takes it. The logging and random callbacks refer to the host's platform, which must
// outlive Main.
Main::Main(Platform& platform, const SceneRegistrar& registerScenes)
    : Clip("Main"), platform(platform), domain(platform.device.setting("appServer")),
      push_domain(platform.device.setting("pushServer")),
      so(std::make_unique<MyFileObject>(appPrefix, platform.storage,
                                        [&platform](std::string_view line) { platform.device.log(line); })),
      myDB(std::make_unique<MyDB>(
          platform.http, [&platform] { return platform.device.random(); },
          [&platform](std::string_view line) { platform.device.log(line); })),
      videoRewards(&VideoRewards::getInstance()) {
    // A Main built while another is alive stops here: its remaining services stay null, and its
    // destructor leaves the running one's statics alone.
    if (instance) return;
    instance = this;

    MainShori::_constract(*this);
    auto& stage = Stage::current();
    lifeCycle.push_back(stage.onActivate.connect([this] {
        if (chudanFlg != 0) MainShori::_active(*this);
    }));
    lifeCycle.push_back(stage.onDeactivate.connect([this] { MainShori::_chudan(*this); }));
    lifeCycle.push_back(stage.onExiting.connect([this] { MainShori::_exit(*this); }));

    adManager = std::make_unique<AdManager>(*this, domain, appID, appPrefix, vNo);
    adManager->useJishaZengamen(0.6);
    adManager->useJishaWall(stage.image("JishaH"), stage.image("JishaC"), stage.image("JishaT"));
    adManager->useInterAdMC();
    auto& interstitial = *adManager->interAdMC;
    interstitial.setSceneChangeDispCnt(4);
    interstitial.setSceneChangeDispSec(120);
    interstitial.setHouchiDispSec(60);
    interstitial.setSceneChangeOn(true);
    interstitial.setHouchiOn(true);
    interstitial.setChudanFukkiOn(true);
    ad_fotter = &adManager->addFotter();
    ad_rectan360 = &adManager->addRectangle(360);
    ad_rectan450 = &adManager->addRectangle(450);
    inter_600_500 = &adManager->addRectangle(600);

    sceneController = std::make_unique<SceneController>(*this, *adManager);
    sceneController->set_fps_ok_per(60);
    sceneController->set_fps_ok_sec(1);
    (registerScenes ? registerScenes : registerGameScenes)(*sceneController);

    videoRewards->create();
    myTW = std::make_unique<MyTweet>(domain, appName, appPrefix);
    myClickManager = std::make_unique<MyClickManager>(pressedLightness);
    textManager = std::make_unique<TextManager>(platform.device);
    pro = std::make_unique<Pro>(ProServices{
        .keys = so->keys(),
        .flush = [this] { so->flush(); },
        .clock = platform.clock,
        .texts = *textManager,
        .interstitialShowing = [this] { return adManager->_is_disp_interAdMC(); },
        .constants = {.max_houchi_time = max_houchi_time,
                      .houchi_minutes = houchi_minutes,
                      .max_lv = max_lv,
                      .rank_up = rank_up},
    });
    soundMaster = std::make_unique<SoundMaster>(platform.audio, stage.onFrame, so->keys().get(IntKey::soundNg));
    // With rank_up at 25 the meter gets 24 steps and an empty strip, 25 entries in all. Number 30
    // wraps round to entry 5, which shows 5/24 of the width.
    bitmapDataMaster = std::make_unique<BitmapDataMaster>(stage, rank_up);

    // The tables are read at once, and checked whole, so that a damaged installation stops here, before the save
    // is touched.
    BalanceTables::readAll(*textManager);

    // Whatever a flush writes matches the running game: the power and clock that the model holds live, and the gift
    // time left in the main scene on screen.
    so->setLiveWriter([this] {
        pro->writeRunningState();
        // The cast gives null when there is no scene or it is of another kind, and then there are
        // no gift timers to write.
        if (auto* scene = dynamic_cast<MainSceneBase*>(sceneController->currentScene())) scene->writeGiftTimers();
    });
    // An ini of 0 marks a store without first-run values. They start from the model's PlayTimer
    // and are flushed at once, so that they don't depend on a later pause or exit to be saved.
    if (so->keys().get(IntKey::ini) == 0) {
        so->keys().writeFirstRun(pro->PlayTimer);
        so->flush();
    }
    // MainShori::_constract tests the same key to decide on its tracking, so the install is
    // reported only after that.
    if (so->keys().get(IntKey::install) == 0) {
        myDB->_install(domain, appPrefix, *so, isIOS(*this) ? MyDB::iOS : MyDB::otherPlatform);
    }

    sceneController->onetime_set_fps_ok_per(60);
    sceneController->onetime_set_fps_ok_sec(0.5);
    // Last, because scenes reach the services through getInstance and read the fields directly.
    sceneController->toScene(Scene::TitleScene);
}

// MainShori's statics hold callbacks that refer to this Main, so they are dropped here, while its
// members still exist.
Main::~Main() {
    if (instance != this) return;
    // What the writer reads goes before the store does.
    so->setLiveWriter({});
    // Everything that a launch left in statics goes with it, so that the next launch starts as a new process would.
    MainShori::reset();
    VideoRewards::reset();
    instance = nullptr;
}

// The model takes its tables from the texts in onCompleteLoader, so the texts may be cleared only
// after it.
void Main::_start() {
    pro->onCompleteLoader();
    textManager->clearAllText();
    pro->_set();
}

// This call and the two below make the ads active again whatever the flag says; call_zengamen_ok
// leaves them as they are.
void Main::call_zengamen_ng() {
    adManager->_adActiveAll();
}
void Main::call_zengamen_stop(int /*flg*/) {
    adManager->_adActiveAll();
}
void Main::call_appJisha_stop(int /*flg*/) {
    adManager->_adActiveAll();
}

namespace {

/// One launch of the game on a host's stage.
class GameApp final : public App {
public:
    // Main's constructor works on Stage::current(), so the host must make this stage current
    // before launching.
    GameApp(Platform& platform, Stage& stage, const Main::SceneRegistrar& registerScenes)
        : main(std::make_shared<Main>(platform, registerScenes)) {
        stage.content().addChild(main);
    }
    // The stage was given a shared pointer too; unless it lets go, Main and the statics it clears
    // would outlive the app.
    ~GameApp() override { main->removeFromParent(); }

    [[nodiscard]] Container* scene() override { return main->sceneController->currentScene(); }

    [[nodiscard]] std::optional<AppStatus> status() const override {
        AppStatus status;
        const auto& controller = *main->sceneController;
        if (auto* current = controller.currentScene()) {
            status.scene = std::string(sceneName(current->scene()));
            status.popup = current->popupNumber();
        }
        status.started = controller.is_start();
        status.power = main->pro->shoji_point();
        status.interstitial = main->adManager->_is_disp_interAdMC();
        status.promotion = main->adManager->_is_disp_jishaZengamen();
        status.wall = main->adManager->_is_disp_jishaWall();
        status.video = main->videoRewards->inPlayingVideo();
        return status;
    }

    [[nodiscard]] std::optional<SaveValues> saveData() const override { return toSaveValues(main->so->data); }

private:
    std::shared_ptr<Main> main;
};

} // namespace

GameEntry gameEntry(Main::SceneRegistrar registerScenes) {
    GameEntry entry;
    entry.launch = [registerScenes = std::move(registerScenes)](Platform& platform,
                                                                Stage& stage) -> std::unique_ptr<App> {
        return std::make_unique<GameApp>(platform, stage, registerScenes);
    };
    // Lays the given values over the save without building a Main, so no live writer takes part in
    // the flush. An empty text means success.
    entry.preset = [](Platform& platform, const SaveValues& values) -> std::string {
        // The name must equal Main::appPrefix, or the launch would open a different save.
        MyFileObject store("dova", platform.storage, [&platform](std::string_view line) { platform.device.log(line); });
        if (store.keys().get(IntKey::ini) == 0)
            store.keys().writeFirstRun(static_cast<double>(platform.clock.wallTime()));
        // A bad value returns before the flush, so the first-run values written above are not
        // flushed here either.
        if (auto error = fromSaveValues(values, store.data); !error.empty()) return error;
        return store.flush() ? "" : "the save could not be written";
    };
    return entry;
}

} // namespace vellmoor
