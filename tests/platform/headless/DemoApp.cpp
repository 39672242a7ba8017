/*
 * A small app that exercises the platform's services and reports what happened through a
 * DemoRecord owned by the caller. The constructor reads the stored tap count, shows it, and
 * connects the button, a timer and the stage's signals to handlers that update the record. A tap
 * also plays a sound and writes the count back, so the next start resumes from it. entry()
 * supplies the function that builds the app and one that writes given values into the same save.
 */
#include "platform/headless/DemoApp.h"

#include "platform/headless/DeviceProfile.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "runtime/services/Storage.h"

namespace vellmoor {
namespace {

constexpr std::string_view saveName = "demo";

// A failed read, a missing key or a value of another type all count as 0 taps.
int storedTaps(Storage& storage) {
    const auto read = storage.readObject(saveName);
    if (!read.ok()) return 0;
    const auto found = read.object.find("taps");
    if (found == read.object.end()) return 0;
    const auto* taps = found->second.as<std::int32_t>();
    return taps ? *taps : 0;
}

} // namespace

// Members are initialised in the order the class declares them, so root has to stay declared
// before label, which is looked up in it.
DemoApp::DemoApp(Platform& platform, Stage& stage, DemoRecord& record)
    : platform(platform), record(record), root(stage.content().add<Clip>("Demo")), label(root.text("label")),
      tapSound(platform.audio.load("Tap")), taps(storedTaps(platform.storage)) {
    record.taps = taps;
    showCount();
    // The handlers here capture this, so none may run once the app is gone; connections keeps
    // their Connection objects as long as the app lives.
    connections.push_back(root.clip("button").listen(PointerEvent::release, [this](const PointerEvent&) {
        ++taps;
        // Plain record would name the constructor's parameter, which the lambda doesn't capture.
        this->record.taps = taps;
        showCount();
        tapChannel = tapSound->play({});
        // The result is dropped on purpose: after a failed write the tap still counts on screen
        // and in the record.
        static_cast<void>(this->platform.storage.writeObject(saveName, {{"taps", taps}}));
    }));
    connections.push_back(stage.timers.every(1000, [this] { ++this->record.ticks; }));
    connections.push_back(stage.onDeactivate.connect([this] { this->record.note("deactivate"); }));
    connections.push_back(stage.onActivate.connect([this] { this->record.note("activate"); }));
    connections.push_back(stage.onExiting.connect([this] {
        this->record.note("exiting");
        this->platform.device.exit(0);
    }));
    // Without a server the address has no host, and the request fails at once.
    const auto server = platform.device.setting("appServer");
    // The response isn't looked at: whatever the outcome, the callback sets answered, which
    // status() reports as started.
    request = platform.http.get("http://" + server + "/hello", [this](const HttpResponse&) { answered = true; });
}

DemoApp::~DemoApp() = default;

void DemoApp::showCount() {
    label.setMarkup("전력 " + std::to_string(taps) + "<font color='#B13600'>A</font>");
}

Container* DemoApp::scene() {
    return &root;
}

std::optional<AppStatus> DemoApp::status() const {
    AppStatus status;
    status.scene = "Demo";
    status.started = answered;
    // popup carries the tap count here.
    status.popup = taps;
    return status;
}

std::optional<SaveValues> DemoApp::saveData() const {
    return SaveValues{{"taps", std::int64_t{taps}}};
}

// The record is captured by reference and must outlive both the entry and the apps built from it.
GameEntry DemoApp::entry(DemoRecord& record) {
    return {[&record](Platform& platform, Stage& stage) -> std::unique_ptr<App> {
                return std::make_unique<DemoApp>(platform, stage, record);
            },
            [](Platform& platform, const SaveValues& values) -> std::string {
                StoredObject save;
                for (const auto& [key, value] : values) {
                    const auto* whole = std::get_if<std::int64_t>(&value);
                    // Returns before anything is written, so one unsuitable value leaves the
                    // stored save as it was.
                    if (!whole) return "the demo keeps only whole numbers, and " + key + " is none";
                    // Stored as the 32-bit type that storedTaps() looks for.
                    save[key] = static_cast<std::int32_t>(*whole);
                }
                if (platform.storage.writeObject(saveName, save) != WriteOutcome::Written) return "cannot write";
                // An empty text means success.
                return {};
            }};
}

// Climbs from the program's folder until one contains the fixture. If none does, the relative path
// is returned, which resolves against the working directory.
std::filesystem::path DemoApp::bundle() {
    auto fixture = std::filesystem::path("tests") / "platform" / "headless" / "demo";
    for (auto folder = runningProgram().parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / fixture)) return folder / fixture;
        // The root is its own parent, so without this the climb would never end.
        if (folder == folder.parent_path()) break;
    }
    return fixture;
}

} // namespace vellmoor
