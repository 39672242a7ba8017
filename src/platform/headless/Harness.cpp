#include "platform/headless/Harness.h"

#include "platform/graphics/Renderer.h"
#include "runtime/display/Stage.h"

#include <cmath>
#include <deque>
#include <thread>

namespace vellmoor {
namespace {

HeadlessDevice::Options deviceOptions(const HarnessOptions& options) {
    auto settings = buildSettings();
    // An empty option means "not given", so the build's own value stays in place.
    if (!options.appServer.empty()) settings.insert_or_assign("appServer", options.appServer);
    if (!options.pushServer.empty()) settings.insert_or_assign("pushServer", options.pushServer);
    if (!options.adClickHost.empty()) settings.insert_or_assign("adClickHost", options.adClickHost);
    return {options.device, options.screen, options.seed, options.bundle, std::move(settings)};
}

/// The nearest descendant, breadth first, that `matches`.
template <class Match>
Node* nearest(Container& root, Match matches) {
    // A queue gives breadth-first order: all children of the root are tested before any
    // grandchild, and among siblings the earlier one wins. The root itself is never tested.
    std::deque<Container*> queue{&root};
    while (!queue.empty()) {
        const auto* container = queue.front();
        queue.pop_front();
        for (const auto& child : container->children()) {
            if (matches(*child)) return child.get();
            if (auto* inner = dynamic_cast<Container*>(child.get())) queue.push_back(inner);
        }
    }
    return nullptr;
}

} // namespace

// The parameter `options` is moved from first, so everything after it must read `this->options`.
// Members are initialised in the order of their declaration in the class, which puts `services`
// after the objects it gathers.
Harness::Harness(HarnessOptions options, GameEntry game)
    : options(std::move(options)), game(std::move(game)), virtualClock(this->options.clockSeconds * 1000),
      headlessDevice(deviceOptions(this->options), calls), audio(virtualClock, &calls), http(network, calls),
      storage(this->options.dataDir, this->options.files ? *this->options.files : FileSystem::system()),
      extensions(
          [this](std::string_view function, std::vector<std::string> args) {
              calls.record({"extension", std::string(function), std::move(args)});
          },
          this->options.dataDir),
      notifications(this->options.device == DeviceKind::Ios, this->options.seed), services{virtualClock, headlessDevice,
                                                                                           audio,        http,
                                                                                           storage,      &extensions,
                                                                                           &film,        &notifications,
                                                                                           &pages},
      lastFrameRate(Stage::defaultFrameRate) {}

Harness::~Harness() {
    kill();
}

void Harness::launch() {
    if (app) throw DriveError("the app is already running");
    if (!game.launch) throw DriveError("this build has no game to launch");
    // The art is opened at the first launch only and kept for later ones.
    if (!library) {
        library = openArt(options.art.empty() ? options.bundle / "assets" / "art" : options.art);
    }
    headlessDevice.clearExit();
    virtualClock.markLaunch();
    // Frames are counted from the moment of launch, not from where an earlier run stopped.
    frameClock = static_cast<double>(virtualClock.now());
    stageNow = std::make_unique<Stage>(*library, virtualClock);
    extensions.attach(*stageNow);
    film.attach(*stageNow);
    notifications.attach(*stageNow);
    try {
        app = game.launch(services, *stageNow);
    } catch (...) {
        extensions.detach();
        film.detach();
        notifications.detach();
        stageNow.reset();
        throw;
    }
    if (!app) {
        extensions.detach();
        film.detach();
        notifications.detach();
        stageNow.reset();
        throw DriveError("the game made no app");
    }
    // An app that asks to exit while it starts is dropped here, so `running()` may be false after
    // a launch that did not throw.
    afterCall();
}

void Harness::quit() {
    if (!app) throw DriveError("no app is running");
    stageNow->deactivate();
    afterCall();
    // Handling the deactivation may already have ended the app, and the stage with it.
    if (app) {
        stageNow->onExiting.emit();
        afterCall();
    }
    // A window that is closed goes away whether or not the app ends itself.
    kill();
}

void Harness::kill() {
    app.reset();
    extensions.detach();
    film.detach();
    notifications.detach();
    stageNow.reset();
    headlessDevice.clearExit();
}

void Harness::frames(int count) {
    if (count < 0) throw DriveError("a count of frames cannot be negative");
    static_cast<void>(requireStage());
    // Time spent away moves the virtual clock but not `frameClock`. Without this the next frames
    // would aim at moments already past.
    frameClock = std::max(frameClock, static_cast<double>(virtualClock.now()));
    for (int frame = 0; frame < count && app; ++frame) {
        // At frame rate 0 the clock goes on at the last rate, so that timers still come due.
        if (const int rate = stageNow->frameRate(); rate > 0) lastFrameRate = rate;
        // The fraction is kept and only the target is rounded. From 0 at 30 frames a second the
        // clock reaches 33, 67 and 100 ms, so the rounding errors do not add up.
        frameClock += 1000.0 / lastFrameRate;
        passTime(std::llround(frameClock));
        // A timer or a web answer may have ended the app on the way to this frame.
        if (!app) break;
        stageNow->advance();
        afterCall();
    }
}

void Harness::away(double seconds) {
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(seconds >= 0) || seconds > 1e9) throw DriveError("the time away must be from 0 to 1e9 seconds");
    const auto until = virtualClock.now() + std::llround(seconds * 1000);
    // Without an app there are no timers to fire, so the clock can jump straight to the end.
    if (!app) {
        virtualClock.advanceTo(until);
        return;
    }
    stageNow->deactivate();
    afterCall();
    passTime(until);
    // An app that ended while it was away is not activated again.
    if (app) {
        stageNow->onActivate.emit();
        afterCall();
    }
}

bool Harness::settleRequests(std::chrono::milliseconds limit) {
    // Uses the real clock, since requests take real time; the virtual clock stands still here.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        network.poll();
        afterCall();
        // Pages are polled after the network, so a page whose answer has just come in can go on in
        // the same round.
        pages.poll();
        afterCall();
        // Tested before the deadline, so work that finishes in the last round still counts as
        // settled. Even a limit of 0 gets one round.
        if (network.pending() == 0 && pages.pending() == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Harness::passTime(Milliseconds until) {
    // A timer that is due again at once would hold the clock forever; no game needs this many in one stretch.
    constexpr int mostFirings = 1'000'000;
    for (int firings = 0; app; ++firings) {
        if (firings == mostFirings) throw DriveError("timers keep firing without letting the time pass");
        const auto due = stageNow->timers.nextDue();
        // Timers count from the launch, the clock from the epoch. With the clock at 5000 and an
        // uptime of 2000 the launch was at 3000, so a timer due at 2500 fires at 5500.
        const auto launchedAt = virtualClock.now() - virtualClock.uptime();
        // A timer due exactly at `until` still fires.
        if (!due || *due + launchedAt > until) break;
        // The clock moves before the timer fires, so its callback reads the due time and anything
        // it schedules counts from there.
        virtualClock.advanceTo(*due + launchedAt);
        stageNow->timers.fire();
        afterCall();
    }
    // Covers the stretch after the last timer, and also runs when the app ended in the loop, so
    // the clock arrives at `until` either way.
    virtualClock.advanceTo(until);
    network.poll();
    afterCall();
    pages.poll();
    afterCall();
}

void Harness::afterCall() {
    // Settling comes before the exit check, so an exit requested while the stage settles takes
    // effect in the same call. Callers must not use `app` or `stageNow` afterwards without testing
    // them again.
    if (stageNow) stageNow->settle();
    if (headlessDevice.exitRequested()) kill();
}

Stage& Harness::requireStage() const {
    if (!stageNow) throw DriveError("no app is running");
    return *stageNow;
}

void Harness::pointer(std::string_view type, Point point) {
    requireStage().pointer(type, point);
    afterCall();
}

void Harness::wheel(Point point, double notches) {
    requireStage().wheel(point, notches);
    afterCall();
}

void Harness::tap(Point point) {
    press(point);
    // If the press ended the app, a release would throw for want of a stage, although the tap did
    // what was asked.
    if (app) release(point);
}

// Walks the path name by name, each search starting below the object found last. "/menu.close"
// finds the nearest "menu" under the stage, then the nearest "close" inside that. "/" alone gives
// the stage and an empty path the scene.
Node& Harness::find(std::string_view path) {
    auto& stage = requireStage();
    Container* root = nullptr;
    if (path.starts_with('/')) {
        root = &stage;
        path.remove_prefix(1);
    } else {
        root = app->scene();
        if (!root) throw DriveError("no scene is shown");
    }
    Node* node = root;
    std::string walked = root == &stage ? "/" : "";
    while (!path.empty()) {
        const auto dot = path.find('.');
        const auto name = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (name.empty()) throw DriveError("an empty name in the path");
        auto* container = dynamic_cast<Container*>(node);
        Node* next = nullptr;
        if (container) {
            // Instance names are tried over the whole subtree before any symbol name, so a deep
            // object with the right instance name beats a nearer clip whose symbol has that name.
            next = nearest(*container, [&](const Node& child) { return child.name() == name; });
            if (!next) {
                next = nearest(*container, [&](const Node& child) {
                    const auto* clip = dynamic_cast<const Clip*>(&child);
                    return clip && clip->symbolName() == name;
                });
            }
        }
        // Also reached when the last object is no container, as with a name that follows a text
        // field.
        if (!next)
            throw DriveError("nothing named " + std::string(name) + " in " + (walked.empty() ? "the scene" : walked));
        node = next;
        walked += (walked.empty() || walked == "/" ? "" : ".") + std::string(name);
    }
    return *node;
}

Point Harness::pointOf(std::string_view path) {
    const auto& node = find(path);
    const auto* container = dynamic_cast<const Container*>(&node);
    // A container may name another node as its hit area; touching the centre of its own bounds
    // could then miss.
    const auto* area = container && container->hitArea() ? container->hitArea() : &node;
    const auto bounds = area->stageBounds();
    if (bounds.empty()) throw DriveError(std::string(path) + " has no area to touch");
    return bounds.centre();
}

ObjectInfo Harness::describe(std::string_view path) {
    const auto& node = find(path);
    ObjectInfo info;
    info.visible = true;
    // One hidden ancestor is enough to make the object invisible, so the walk goes all the way up.
    for (const Node* up = &node; up; up = up->parent()) info.visible = info.visible && up->shown();
    if (const auto* clip = dynamic_cast<const Clip*>(&node)) info.frame = clip->frame();
    info.alpha = node.alpha();
    info.bounds = node.stageBounds();
    if (const auto* field = dynamic_cast<const TextField*>(&node)) info.text = field->text();
    if (const auto* container = dynamic_cast<const Container*>(&node)) {
        for (const auto& child : container->children()) {
            // Unnamed children are left out, so the list can be shorter than the number of
            // children.
            if (!child->name().empty()) info.children.push_back(child->name());
        }
    }
    return info;
}

AppStatus Harness::state() const {
    if (!app) return {};
    // An app that reports no status looks the same as no app: all fields at their defaults.
    return app->status().value_or(AppStatus{});
}

SaveValues Harness::saveData() const {
    if (!app) throw DriveError("no app is running");
    auto data = app->saveData();
    if (!data) throw DriveError("the app keeps no save data");
    return std::move(*data);
}

void Harness::preset(const SaveValues& values) {
    if (app) throw DriveError("a save can only be preset while no app is running");
    if (!game.preset) throw DriveError("this build has no game whose save could be preset");
    // The game reports failure as a non-empty text, which becomes the message of the error.
    if (const auto error = game.preset(services, values); !error.empty()) throw DriveError(error);
}

std::string Harness::screenshot() {
    // The renderer is created at the first picture, so runs that take none never set one up, and
    // later pictures reuse it.
    if (!renderer) renderer = std::make_unique<Renderer>();
    // Without an app an empty draw list is rendered, so a picture can still be taken.
    const auto frame = stageNow ? stageNow->drawList() : DrawList{};
    renderer->render(frame, options.screen.width, options.screen.height);
    return renderer->screen().png();
}

} // namespace vellmoor
