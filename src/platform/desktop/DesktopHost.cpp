#include "platform/desktop/DesktopHost.h"

#include "platform/graphics/Renderer.h"
#include "runtime/display/Stage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vellmoor {
namespace {

/// How often a host looks for answers while a web request is under way.
constexpr Milliseconds webPollPeriod = 10;

ScreenSize fittingWindow(ScreenSize screen) {
    SDL_Rect usable{0, 0, screen.width, screen.height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return screen;
    // A little room for the window's frame and the desktop's panels.
    const double scale = std::min(0.92 * usable.w / screen.width, 0.92 * usable.h / screen.height);
    return {std::max(1, static_cast<int>(screen.width * scale)), std::max(1, static_cast<int>(screen.height * scale))};
}

} // namespace

/// The state of one launch.
struct DesktopHost::Loop {
    Stage& stage;
    double nextFrame = 0;
    bool minimised = false;
    bool quitting = false;
    /// The app may have changed what it shows.
    bool changed = true;
    /// The window lost its pixels and must get them again, changed or not.
    bool exposed = true;
};

DesktopHost::DesktopHost(HostSettings settings)
    : settings(std::move(settings)), device(this->settings.launch, this->settings.bundle),
      storage(this->settings.launch.dataDir),
      extensions({}, this->settings.launch.dataDir,
                 [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Without any display named, SDL's probing would only add the libraries' own complaints to ours.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        throw HostError("no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw HostError("no display to open a window on (" + std::string(SDL_GetError()) + ")");
    }
    // Without a display SDL falls back on drivers that show nothing, unless someone asked for them by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        throw HostError("no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)");
    }
    const auto size = this->settings.window.value_or(fittingWindow(this->settings.launch.screen));
    window = SDL_CreateWindow("Vellmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) presenter = SDL_CreateRenderer(window, -1, 0);
    if (!presenter) {
        const std::string reason = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        throw HostError("cannot open a window (" + reason + ")");
    }
    SDL_SetWindowMinimumSize(window, 160, 160);
    // Without a sound device it plays silently, keeping time as a device would.
    audio =
        makeMixerAudio(this->settings.bundle / "assets" / "sound", [this](std::string_view line) { device.log(line); });
    services.emplace(Platform{clock, device, *audio, http, storage, &extensions, &film, &notifications, &pages});
    library = openArt(this->settings.art.empty() ? this->settings.bundle / "assets" / "art" : this->settings.art);
    renderer = std::make_unique<Renderer>();
}

DesktopHost::~DesktopHost() {
    renderer.reset();
    audio.reset();
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(presenter);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

unsigned DesktopHost::windowId() const {
    return SDL_GetWindowID(window);
}

int DesktopHost::run(const AppFactory& factory) {
    Stage stage(*library, clock);
    extensions.attach(stage);
    film.attach(stage);
    notifications.attach(stage);
    // The house pictures and the film leave the stage's overlay before the stage goes, however the run ends.
    const std::unique_ptr<DesktopHost, void (*)(DesktopHost*)> overlayGuard(this, [](DesktopHost* host) {
        host->extensions.detach();
        host->film.detach();
        host->notifications.detach();
    });
    auto app = factory(*services, stage);
    stage.settle();
    Loop loop{stage, static_cast<double>(clock.uptime())};

    const auto ended = [&] { return device.exitRequested().has_value(); };
    while (!ended()) {
        const auto now = clock.uptime();
        stage.timers.fire();
        stage.settle();
        http.poll();
        pages.poll();
        audio->poll();
        stage.settle();
        if (ended()) break;

        const int rate = stage.frameRate();
        const bool framing = rate > 0 && !loop.minimised;
        if (framing && static_cast<double>(now) >= loop.nextFrame) {
            stage.advance();
            stage.settle();
            ++tally.frames;
            loop.changed = true;
            // A host that fell behind goes on from now, in place of rushing through the frames that it missed.
            loop.nextFrame += 1000.0 / rate;
            if (loop.nextFrame <= static_cast<double>(now)) loop.nextFrame = static_cast<double>(now) + 1000.0 / rate;
            if (ended()) break;
        }
        if ((loop.changed || loop.exposed) && !loop.minimised) draw(loop);

        // Sleep until the next frame, timer or web poll is due, or something happens.
        std::optional<double> wake;
        const auto soonest = [&](double moment) { wake = wake ? std::min(*wake, moment) : moment; };
        if (framing) soonest(loop.nextFrame);
        if (const auto due = stage.timers.nextDue()) soonest(static_cast<double>(*due));
        if (http.pending() > 0 || pages.pending() > 0) soonest(static_cast<double>(now + webPollPeriod));
        SDL_Event event;
        bool got = false;
        if (wake) {
            const auto wait = std::clamp(std::ceil(*wake - static_cast<double>(clock.uptime())), 0.0, 60'000.0);
            got = SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0;
        } else {
            got = SDL_WaitEvent(&event) != 0;
        }
        for (; got && !ended(); got = SDL_PollEvent(&event) != 0) handle(loop, event);

        if (loop.quitting && !ended()) {
            // As a phone does before it closes an app: first to the background, so that the scene saves.
            if (!loop.minimised) deactivate(loop);
            if (!ended()) {
                stage.onExiting.emit();
                stage.settle();
            }
            break;
        }
    }
    const int code = device.exitRequested().value_or(0);
    app.reset();
    return code;
}

void DesktopHost::deactivate(Loop& loop) {
    ++tally.deactivations;
    loop.stage.deactivate();
}

void DesktopHost::activate(Loop& loop) {
    ++tally.activations;
    loop.nextFrame = static_cast<double>(clock.uptime());
    loop.changed = true;
    loop.stage.onActivate.emit();
    loop.stage.settle();
}

void DesktopHost::handle(Loop& loop, const SDL_Event& event) {
    auto& stage = loop.stage;
    switch (event.type) {
    case SDL_QUIT: loop.quitting = true; return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!loop.minimised) {
                deactivate(loop);
                loop.minimised = true;
            }
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (loop.minimised) {
                loop.minimised = false;
                activate(loop);
            }
            loop.exposed = true;
            return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: loop.exposed = true; return;
        case SDL_WINDOWEVENT_LEAVE:
            stage.pointerGone();
            stage.settle();
            loop.changed = true;
            return;
        default: return;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) return;
        stage.pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::press : PointerEvent::release,
                      stagePoint(event.button.x, event.button.y));
        stage.settle();
        loop.changed = true;
        return;
    case SDL_MOUSEWHEEL: {
        // SDL counts a turn away from the user as positive, already flipped where the system's setting flips it
        // ("natural"): that setting is the user's, and is kept, as a browser keeps it.
        const double notches = -event.wheel.y;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        stage.wheel(stagePoint(x, y), notches);
        loop.changed = true;
        return;
    }
    case SDL_MOUSEMOTION:
        stage.pointer(PointerEvent::move, stagePoint(event.motion.x, event.motion.y));
        stage.settle();
        loop.changed = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: loop.exposed = true; return;
    default: return;
    }
}

Point DesktopHost::stagePoint(int x, int y) const {
    int windowWidth = 1, windowHeight = 1, pixelWidth = 1, pixelHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(presenter, &pixelWidth, &pixelHeight);
    // Window units are pixels only on a display without scaling.
    const Point pixel{(x + 0.5) * pixelWidth / std::max(1, windowWidth),
                      (y + 0.5) * pixelHeight / std::max(1, windowHeight)};
    return Renderer::stageToScreen(pixelWidth, pixelHeight).inverted().map(pixel);
}

void DesktopHost::draw(Loop& loop) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(presenter, &width, &height) != 0 || width <= 0 || height <= 0) return;
    const bool repainted = renderer->render(loop.stage.drawList(), width, height);
    loop.changed = false;
    if (!repainted && !loop.exposed && texture) return;
    loop.exposed = false;
    if (!texture || textureSize.width != width || textureSize.height != height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(presenter, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureSize = {width, height};
        if (!texture) {
            device.log("cannot make the window's picture: " + std::string(SDL_GetError()));
            return;
        }
    }
    const auto& screen = renderer->screen();
    SDL_UpdateTexture(texture, nullptr, screen.row(0), screen.width() * 4);
    SDL_RenderClear(presenter);
    SDL_RenderCopy(presenter, texture, nullptr, nullptr);
    SDL_RenderPresent(presenter);
    ++tally.pictures;
}

} // namespace vellmoor
