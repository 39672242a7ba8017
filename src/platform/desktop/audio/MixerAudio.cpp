#include "platform/desktop/audio/MixerAudio.h"

#include "platform/desktop/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vellmoor {
namespace {

constexpr int sampleRate = mixerRate;
// 512 frames is 12 ms: a tap is heard at once, and the callback still has room on a busy machine.
constexpr int bufferFrames = 512;

/// What channels share with the back end, so that they may outlive it.
struct Core {
    Mixer mixer{sampleRate};
    /// The end listener of each live channel; touched only on the frame thread.
    std::unordered_map<Mixer::Voice, const std::function<void()>*> listeners;
};

/// SDL_mixer hands the samples over in the output's format, floats; they are kept in 16 bits.
std::optional<std::vector<std::int16_t>> decodePcm(const std::filesystem::path& file, std::string* error) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return std::nullopt;
    }
    const auto* samples = reinterpret_cast<const float*>(chunk->abuf);
    std::vector<std::int16_t> stereo(chunk->alen / sizeof(float) / 2 * 2);
    std::transform(samples, samples + stereo.size(), stereo.begin(), [](float sample) {
        return static_cast<std::int16_t>(std::clamp(std::lrint(sample * Pcm::fullScale), -32768L, 32767L));
    });
    Mix_FreeChunk(chunk);
    return stereo;
}

void fill(void* core, Uint8* stream, int bytes) {
    static_cast<Core*>(core)->mixer.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

/// Decodes Ogg files one after another on a thread of its own, so that no frame waits for it.
class Decoder {
public:
    explicit Decoder(bool deviceOpen) : deviceOpen(deviceOpen), worker([this] { run(); }) {}

    ~Decoder() {
        {
            const std::scoped_lock guard(lock);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }

    void enqueue(std::string asset, std::filesystem::path file, std::shared_ptr<Pcm> pcm) {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(file, error);
        {
            const std::scoped_lock guard(lock);
            jobs.push_back({std::move(asset), std::move(file), std::move(pcm), error ? 0 : bytes});
        }
        wake.notify_one();
    }

    [[nodiscard]] std::vector<std::string> takeComplaints() {
        const std::scoped_lock guard(lock);
        return std::exchange(complaints, {});
    }

private:
    struct Job {
        std::string asset;
        std::filesystem::path file;
        std::shared_ptr<Pcm> pcm;
        std::uintmax_t bytes = 0;
    };

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [this] { return stopping || !jobs.empty(); });
                if (stopping) break;
                // Short sounds first: a tap must not wait for a long piece of music.
                const auto next = std::min_element(jobs.begin(), jobs.end(),
                                                   [](const Job& a, const Job& b) { return a.bytes < b.bytes; });
                job = std::move(*next);
                jobs.erase(next);
            }
            decode(job);
        }
        SDL_TLSCleanup(); // SDL keeps its error text per thread
    }

    void decode(Job& job) {
        // Without any output, not even the dummy one, SDL_mixer cannot decode: the sound is silent, and that is
        // no fault of the file.
        std::string error;
        std::optional<std::vector<std::int16_t>> samples = deviceOpen ? decodePcm(job.file, &error) : std::nullopt;
        if (!samples) {
            if (deviceOpen) {
                const std::scoped_lock guard(lock);
                complaints.push_back("sound " + job.asset + ": cannot decode " + job.file.string() + ": " + error +
                                     "; it plays as silence");
            }
            job.pcm->state = Pcm::State::failed;
            return;
        }
        job.pcm->samples = std::move(*samples);
        job.pcm->state = Pcm::State::ready;
    }

    const bool deviceOpen;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<std::string> complaints;
    bool stopping = false;
    std::thread worker; // last, so that it starts once the rest is there
};

class MixerChannel final : public SoundChannel {
public:
    MixerChannel(std::shared_ptr<Core> core, Mixer::Voice voice, std::function<void()> onEnd)
        : core(std::move(core)), voice(voice), onEnd(std::move(onEnd)) {
        if (this->onEnd) this->core->listeners[voice] = &this->onEnd;
    }
    ~MixerChannel() override {
        core->mixer.stop(voice);
        core->listeners.erase(voice);
    }
    MixerChannel(const MixerChannel&) = delete;
    MixerChannel& operator=(const MixerChannel&) = delete;

    [[nodiscard]] double position() const override { return core->mixer.positionMs(voice); }
    void setVolume(double volume) override { core->mixer.setVolume(voice, volume); }

private:
    std::shared_ptr<Core> core;
    Mixer::Voice voice;
    std::function<void()> onEnd;
};

class MixerSound final : public Sound {
public:
    MixerSound(std::shared_ptr<Core> core, std::shared_ptr<const Pcm> pcm)
        : core(std::move(core)), pcm(std::move(pcm)) {}

    [[nodiscard]] std::unique_ptr<SoundChannel> play(Playback playback) override {
        const Mixer::Voice voice =
            core->mixer.start(pcm, playback.startMs, std::max(0.0, playback.volume), playback.loopFromMs);
        return std::make_unique<MixerChannel>(core, voice, std::move(playback.onEnd));
    }

private:
    std::shared_ptr<Core> core;
    std::shared_ptr<const Pcm> pcm;
};

/// Asset names are class names: letters, digits and underscores, so that no name reaches outside the folder.
bool isAssetName(const std::string& asset) {
    return !asset.empty() && std::all_of(asset.begin(), asset.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

class SdlMixerAudio final : public MixerAudio {
public:
    SdlMixerAudio(std::filesystem::path folder, std::function<void(std::string_view)> log)
        : folder(std::move(folder)), log(std::move(log)), deviceOpen(open()) {
        decoder.emplace(deviceOpen);
        if (deviceOpen) Mix_HookMusic(fill, core.get());
    }

    ~SdlMixerAudio() override {
        decoder.reset(); // it decodes with the device's format, so it ends first
        if (!deviceOpen) {
            if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    [[nodiscard]] std::unique_ptr<Sound> load(const std::string& asset) override {
        std::weak_ptr<Pcm>& cached = decoded[asset];
        std::shared_ptr<Pcm> pcm = cached.lock();
        if (!pcm) {
            pcm = std::make_shared<Pcm>();
            cached = pcm;
            const std::filesystem::path file = folder / (asset + ".ogg");
            std::error_code error;
            if (!isAssetName(asset) || !std::filesystem::is_regular_file(file, error)) {
                log("sound " + asset + ": no file " + file.string() + "; it plays as silence");
                pcm->state = Pcm::State::failed;
            } else {
                decoder->enqueue(asset, file, pcm);
            }
        }
        return std::make_unique<MixerSound>(core, std::move(pcm));
    }

    void useAmbientMode() override {} // a desktop mixes every program's sound anyway

    void poll() override {
        for (const std::string& complaint : decoder->takeComplaints()) log(complaint);
        for (const Mixer::Voice voice : core->mixer.takeEnds()) {
            const auto found = core->listeners.find(voice);
            if (found == core->listeners.end()) continue;
            const std::function<void()> onEnd = *found->second; // the listener may destroy its channel
            onEnd();
        }
    }

    [[nodiscard]] std::string_view driver() const override { return driverName; }

private:
    bool openMixer() {
        if (Mix_OpenAudioDevice(sampleRate, AUDIO_F32SYS, 2, bufferFrames, nullptr, 0) != 0) return false;
        driverName = SDL_GetCurrentAudioDriver();
        Mix_Init(MIX_INIT_OGG);
        return true;
    }

    bool open() {
        subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (subsystem && openMixer()) return true;
        log(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The dummy output, which SDL never picks by itself, swallows the sound at the pace of a real device.
        // It is asked for through the environment, because a hint would stay allocated until SDL_Quit.
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        const std::optional<std::string> saved = asked ? std::optional<std::string>(asked) : std::nullopt;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (saved) {
            ::setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
        return subsystem && openMixer();
    }

    const std::filesystem::path folder;
    const std::function<void(std::string_view)> log;
    std::shared_ptr<Core> core = std::make_shared<Core>();
    std::string driverName = "none";
    bool subsystem = false;
    const bool deviceOpen;
    std::optional<Decoder> decoder;
    std::map<std::string, std::weak_ptr<Pcm>, std::less<>> decoded;
};

} // namespace

std::optional<std::vector<float>> decodeSoundFile(const std::filesystem::path& file, std::string* error) {
    const std::optional<std::vector<std::int16_t>> pcm = decodePcm(file, error);
    if (!pcm) return std::nullopt;
    std::vector<float> heard(pcm->size());
    std::transform(pcm->begin(), pcm->end(), heard.begin(), Pcm::heard);
    return heard;
}

std::unique_ptr<MixerAudio> makeMixerAudio(std::filesystem::path folder, std::function<void(std::string_view)> log) {
    return std::make_unique<SdlMixerAudio>(std::move(folder), std::move(log));
}

} // namespace vellmoor
