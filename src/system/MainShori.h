#pragma once

#include "ads/Nex8Tracking.h"
#include "runtime/Signal.h"
#include "runtime/services/Audio.h"

#include <memory>

namespace vellmoor {

class Main;

/// The app's life cycle: set-up at launch, pause when it goes to the background, resume when it comes back (or a
/// fresh start at the title after a long absence) and the last save at exit. Its flags are shared with the rewarded
/// video, which pauses and resumes the app around a video.
class MainShori {
public:
    MainShori() = delete;

    /// Seconds away after which a return starts again at the title.
    static constexpr int awayLimitSeconds = 900;

    static void _constract(Main& main);
    static void _chudan(Main& main, bool playVideo = false);
    static void _active(Main& main, int chudan_sec = awayLimitSeconds);
    static void _exit(Main& main);

    /// Forgets everything, as a new launch finds it.
    static void reset();

    static inline bool isPlayingVideo = false;
    static inline bool fukkiVideo = false;
    static inline bool chudanFukkiOn = true;
    static inline bool houchiOn = true;
    static inline std::unique_ptr<Nex8Tracking> tracking;

private:
    static void watchdog(Main& main);

    static inline Connection timer;
    static inline Connection frameCheck;
    static inline std::unique_ptr<Sound> dummySound;
    static inline std::unique_ptr<SoundChannel> dummyChannel;
};

/// The platform tests: each is a case-sensitive search in a string that the device reports.
[[nodiscard]] bool isIOS(const Main& main);
[[nodiscard]] bool isAndroid(const Main& main);
[[nodiscard]] bool isWindows(const Main& main);

} // namespace vellmoor
