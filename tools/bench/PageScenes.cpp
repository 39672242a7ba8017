// The app wall over the power room, opened from its footer, showing the hardest pages for a web view to lay out and
// draw, served from loopback: the page is read, laid out and drawn by its worker, and the frames only show its picture.
// Each page is timed shown and still, and turned by the wheel a notch a frame, back and forth, with a tap on it every
// tenth frame.

#include "Harness.h"

#include "ads/AdManager.h"
#include "ads/Appjisha.h"
#include "ads/Zengamen.h"
#include "platform/headless/Harness.h"
#include "powerroom/GameScene.h"
#include "runtime/display/Stage.h"
#include "runtime/services/WebView.h"
#include "support/HostilePages.h"
#include "support/LoopbackServer.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace vellmoor::bench {
namespace {

using namespace hostile;

class AppWallScene final : public Scene {
public:
    AppWallScene(std::string body, bool handled)
        : body(std::move(body)), handled(handled), server([this](httplib::Server& routes) {
              routes.Get("/prof/index_ver3.php", [this](const httplib::Request&, httplib::Response& response) {
                  response.set_content(this->body, "text/html");
              });
              // The title's promotion finds nothing, and is off for the run.
              routes.Get("/app_cm/300x250_disp_ver2.php",
                         [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
          }) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        HarnessOptions options;
        options.dataDir = folder;
        options.appServer = "127.0.0.1:" + std::to_string(server.port);
        options.bundle = std::filesystem::current_path();
        // The launch goes straight into the power room: the title stands in for nothing else.
        game = std::make_unique<Harness>(
            options, gameEntry([](SceneController& scenes) {
                for (const auto scene : {vellmoor::Scene::GameScene, vellmoor::Scene::TitleScene})
                    scenes.registScence(scene, [] { return std::make_shared<GameScene>(); });
            }));
        game->preset({{"tutorial_flg", std::int64_t{2}}, {"review_flg", std::int64_t{2}}});
        game->launch();
        for (int frame = 0; frame < 400 && !(game->state().scene == "GameScene" && game->state().started); ++frame)
            game->frames(1);
        game->frames(30); // the loading cover opens
        game->settleRequests();
        game->frames(5);
        // Opened as a player opens it, from the footer.
        game->tap(game->pointOf("footer.btn_all.toJisha"));
        auto& ads = *Main::getInstance()->adManager;
        if (!ads.jishaWall || !ads._is_disp_jishaWall()) throw std::runtime_error("the app wall did not open");
        // Until the page shows, at the game's pace: the worker reads and draws it meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ads.jishaWall->stat != 2) {
            if (ads.jishaWall->stat == 9 || std::chrono::steady_clock::now() > until)
                throw std::runtime_error("the app wall's page did not show");
            game->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        area = ads.jishaWall->adZengamen->webView()->viewport();
    }
    ~AppWallScene() override {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    AppWallScene(const AppWallScene&) = delete;
    AppWallScene& operator=(const AppWallScene&) = delete;

    void step() override {
        game->frames(1);
        if (!handled) return;
        ++frame;
        const Point on{area.x + area.width / 2, area.y + area.height / 2};
        // Twenty notches down the page and twenty back up.
        game->wheel(on, frame % 40 < 20 ? 1 : -1);
        if (frame % 10 == 0) game->tap(on);
    }
    void draw(DrawList& list) override { list = game->stage()->drawList(); }

private:
    std::string body;
    bool handled;
    LoopbackServer server;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vellmoor-bench-app-wall-" + std::to_string(::getpid()));
    std::unique_ptr<Harness> game;
    Rect area;
    int frame = 0;
};

SceneMaker wallWith(std::string (*made)(), bool handled) {
    return [made, handled] { return std::make_unique<AppWallScene>(made(), handled); };
}

std::string layered() {
    return layers(3900, 100000);
}

} // namespace

const Registration wallLayers("app wall, 3 900 z-indices and 100 000 words", wallWith(layered, false));
const Registration wallLayersHandled("app wall, 3 900 z-indices and 100 000 words, wheeled and tapped",
                                     wallWith(layered, true));
const Registration wallStyled("app wall, 2 700 rules for every element", wallWith(everyElementStyled, false));
const Registration wallStyledHandled("app wall, 2 700 rules for every element, wheeled and tapped",
                                     wallWith(everyElementStyled, true));

} // namespace vellmoor::bench
