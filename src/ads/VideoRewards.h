#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vellmoor {

class Main;

/// The app's one door to the rewarded-video package: starts it once with the ids of the application descriptor, says
/// whether a video can be shown, plays one with a completion callback, and around each video keeps the interstitial's
/// idle and return rules off. On iOS it also pauses the app while the video plays and resumes it once afterwards.
class VideoRewards {
public:
    [[nodiscard]] static VideoRewards& getInstance();
    /// Forgets the instance, as a new launch finds it.
    static void reset();

    /// The two ids from the descriptor's text, "" where it has none: the iOS property-list form on a device whose
    /// manufacturer says iOS, the Android manifest form elsewhere.
    struct Ids {
        std::string application;
        std::string placement;
    };
    [[nodiscard]] static Ids readIds(std::string_view descriptor, bool iOS);

    /// Starts the package once. True when it runs, now or from before.
    bool create();
    [[nodiscard]] bool isAdAvailable() const;
    /// False, starting nothing, while a video plays, in test mode, before `create` or when no video is ready.
    bool playAd(std::function<void(bool completed)> onAdViewed);
    [[nodiscard]] bool inPlayingVideo() const;

    void addEventListenerPlayable(std::function<void()> hook) { onAdPlayableFunction = std::move(hook); }
    void addEventListenerStarted(std::function<void()> hook) { onAdStartedFunction = std::move(hook); }
    void removeAllEventListener();

    [[nodiscard]] const std::string& applicationId() const { return ids.application; }
    [[nodiscard]] const std::string& placementReferenceID() const { return ids.placement; }

    /// While true no video is offered or played.
    bool isTestMode = false;

    static constexpr std::string_view applicationIdKey = "houseVideoApplicationId";
    static constexpr std::string_view placementIdKey = "houseVideoPlacementId";

private:
    VideoRewards();

    void readDescriptor();
    void onStarted();
    void onFinished(bool watchedToTheEnd, bool callToActionTapped);
    /// Gives the interstitial back the return and idle switches that it had before the film.
    void restoreRules();
    [[nodiscard]] bool onIOS() const;

    Main* main = nullptr;
    Ids ids;
    bool idsRead = false;
    bool isCreated = false;
    bool calledActive = false;
    std::function<void(bool)> onAdViewedFunction;
    std::function<void()> onAdPlayableFunction;
    std::function<void()> onAdStartedFunction;
    std::function<void()> onAdCanceledFunction;
};

} // namespace vellmoor
