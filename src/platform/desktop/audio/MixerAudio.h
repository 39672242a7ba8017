#pragma once

#include "runtime/services/Audio.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor {

/// The desktop's audio: SDL2_mixer opens the device and decodes the Ogg files, and our own mixer plays them,
/// so that offsets, positions and loops are exact to the sample. Each asset is decoded on a thread of its own
/// as soon as it is loaded, and a sound asked to play before that starts when its samples are there.
///
/// Without an audio device everything plays silently on SDL's dummy output, which keeps time as a device does:
/// positions advance and ends are reported. `SDL_AUDIODRIVER=disk` captures the mix to a file.
class MixerAudio : public Audio {
public:
    /// Reports the ends of playbacks reached since the last call, and logs damaged assets. The host calls it
    /// on the frame thread between frames.
    virtual void poll() = 0;
    /// Whether the sound reaches a real device, or SDL's dummy or disk output.
    [[nodiscard]] virtual std::string_view driver() const = 0;
};

/// The rate of everything the back end plays: decoded sounds and the mix.
inline constexpr int mixerRate = 44100;

/// Decodes a sound file as the back end hears it: interleaved stereo floats at `mixerRate`. It needs the output
/// open, so a back end must exist. Nothing when the file is missing or damaged, with the reason in `error`.
[[nodiscard]] std::optional<std::vector<float>> decodeSoundFile(const std::filesystem::path& file,
                                                                std::string* error = nullptr);

/// Plays the asset "Name" from `folder`/Name.ogg. `log` takes one line at a time, on the frame thread.
[[nodiscard]] std::unique_ptr<MixerAudio> makeMixerAudio(std::filesystem::path folder,
                                                         std::function<void(std::string_view)> log);

} // namespace vellmoor
