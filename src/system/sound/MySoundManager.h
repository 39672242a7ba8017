#pragma once

#include "runtime/Signal.h"
#include "system/sound/MySound.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vellmoor {

class Audio;

/// The sound engine: effects, each played once from its start, and looping background tracks, of which at most
/// one is current. It fades the current track on a per-frame handler of its own, which runs whatever the scene.
/// Names that were never registered are ignored.
class MySoundManager {
public:
    static constexpr double VOLME_0 = 0.0;
    static constexpr double VOLME_5 = 0.05;
    static constexpr double VOLME_10 = 0.1;
    static constexpr double VOLME_20 = 0.2;
    static constexpr double VOLME_30 = 0.3;
    static constexpr double VOLME_40 = 0.4;
    static constexpr double VOLME_50 = 0.5;
    static constexpr double VOLME_60 = 0.6;
    static constexpr double VOLME_70 = 0.7;
    static constexpr double VOLME_80 = 0.8;
    static constexpr double VOLME_90 = 0.9;
    static constexpr double VOLME_100 = 1.0;
    static constexpr double VOLME_110 = 1.1;
    static constexpr double VOLME_120 = 1.2;
    static constexpr double VOLME_130 = 1.3;
    static constexpr double VOLME_140 = 1.4;
    static constexpr double VOLME_150 = 1.5;
    static constexpr double VOLME_160 = 1.6;
    static constexpr double VOLME_170 = 1.7;
    static constexpr double VOLME_180 = 1.8;
    static constexpr double VOLME_190 = 1.9;
    static constexpr double VOLME_200 = 2.0;
    static constexpr double VOLME_210 = 2.1;
    static constexpr double VOLME_220 = 2.2;
    static constexpr double VOLME_230 = 2.3;
    static constexpr double VOLME_240 = 2.4;
    static constexpr double VOLME_250 = 2.5;
    static constexpr double maxVolume = VOLME_250;
    static constexpr double defaultFadeMs = 1000;

    /// `frames` is emitted once a frame: the stage's frame signal.
    MySoundManager(Audio& audio, Signal<>& frames);

    /// The first registration of a name wins; an empty name is ignored. With `sugu` the data is made at once.
    void addSE(std::string_view name, std::string_view asset, double startMs, int loops, double volume, bool sugu);
    void addBGM(std::string_view name, std::string_view asset, double startMs, int loops, double volume, bool sugu);

    void playSE(std::string_view name);
    void stopSE(std::string_view name);
    void stopSEAll();
    void chudanSEAll();
    void rePlaySEAll();
    void clearSE(std::string_view name);

    void playBGM(std::string_view name);
    void playFadeBGM(std::string_view name, double msec = defaultFadeMs);
    void stopBGM();
    void stopFadeBGM(double msec = defaultFadeMs);
    void chudanBGM();
    void rePlayBGM();

    void volOffBGM();
    void volOffSE();
    void volOnBGM();
    void volOnSE();

    [[nodiscard]] const std::string& currentBGM() const { return nowBGM; }
    [[nodiscard]] const MySound* effect(std::string_view name) const;
    [[nodiscard]] const MySound* track(std::string_view name) const;

private:
    using Table = std::map<std::string, std::unique_ptr<MySound>, std::less<>>;

    void add(Table& table, std::string_view name, std::string_view asset, double startMs, int loops, double volume,
             bool sugu);
    static MySound* find(const Table& table, std::string_view name);
    void startBGM(std::string_view name, double fadeInMs);
    void onFrame();

    Audio& audio;
    Table effects;
    Table tracks;
    std::string nowBGM;
    Connection frameHandler;
};

} // namespace vellmoor
