#pragma once

#include "runtime/Geometry.h"
#include "runtime/services/Extensions.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellmoor {

class Picture;
class Stage;

/// The native extensions of a desktop or headless device, standing in for a phone's. The advert extension shows quiet
/// house pictures of our own art in the banner and the rectangle, on the stage's overlay above everything the app
/// draws. Every call is handed to an observer first, so that a tool can see what left the app.
class StandInExtensions final : public Extensions {
public:
    /// The function and its arguments as text.
    using Observer = std::function<void(std::string_view function, std::vector<std::string> args)>;

    /// What the share extension was handed last: the text, and the picture as a PNG file's bytes.
    struct Share {
        std::string text;
        std::string png;
    };
    using ShareSink = std::function<void(const std::string& text)>;

    /// Shared pictures go into `shareFolder` as shared.png; `toClipboard` takes the shared text.
    explicit StandInExtensions(Observer observer = {}, std::filesystem::path shareFolder = {},
                               ShareSink toClipboard = {});
    ~StandInExtensions() override;

    /// A new launch's stage: the house pictures go onto its overlay, and what the last launch showed is forgotten.
    void attach(Stage& stage);
    void detach();

    std::string call(std::string_view context, std::string_view function,
                     const std::vector<ExtensionValue>& args) override;
    void onStatus(std::string_view context,
                  std::function<void(const std::string& code, const std::string& level)> listener) override;
    /// Sends a status event, as the native side would; false when nobody listens to that context.
    bool sendStatus(std::string_view context, const std::string& code, const std::string& level);

    [[nodiscard]] const std::optional<Share>& lastShare() const { return shared; }

    /// What the advert extension shows now, in stage units.
    [[nodiscard]] bool bannerShown() const { return bannerOn; }
    [[nodiscard]] std::optional<Rect> rectangle() const { return rectangleArea; }

private:
    std::string advert(std::string_view function, const std::vector<ExtensionValue>& args);
    std::string share(std::string_view function, const std::vector<ExtensionValue>& args);
    void refresh();

    Observer observer;
    std::filesystem::path shareFolder;
    ShareSink toClipboard;
    std::optional<Share> shared;
    std::map<std::string, std::function<void(const std::string&, const std::string&)>, std::less<>> statusListeners;
    Stage* stage = nullptr;
    std::shared_ptr<Picture> banner;
    std::shared_ptr<Picture> rectanglePicture;
    bool initialised = false;
    Rect bannerArea{0, 860, 640, 100};
    bool bannerOn = false;
    std::optional<Rect> rectangleArea;
};

} // namespace vellmoor
