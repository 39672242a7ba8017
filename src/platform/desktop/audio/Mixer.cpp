/*
 * Keeps a list of playing voices and adds them into one stereo block at a time. Callers change
 * voices by number, and the next block picks up the change. One mutex guards the list, the queue
 * of reached ends and the last number given out.
 */
#include "platform/desktop/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace vellmoor {

std::int64_t Mixer::toFrames(double ms) const {
    // At 44,100 frames a second, 10 ms become 441 frames. Negative times become 0, so a requested
    // loop point never looks like the -1 that means no loop.
    return std::max<std::int64_t>(0, std::llround(ms * rate / 1000.0));
}

// Call it with the lock held, and drop the pointer before releasing it: adding or erasing voices
// can move them.
Mixer::Playing* Mixer::find(Voice voice) {
    const auto found = std::find_if(voices.begin(), voices.end(), [&](const Playing& p) { return p.id == voice; });
    return found == voices.end() ? nullptr : &*found;
}

Mixer::Voice Mixer::start(std::shared_ptr<const Pcm> pcm, double startMs, double volume,
                          std::optional<double> loopFromMs) {
    Playing voice;
    voice.pcm = std::move(pcm);
    voice.position = toFrames(startMs);
    voice.loopFrom = loopFromMs ? toFrames(*loopFromMs) : -1;
    // A fresh sound starts at full strength: its own attack is part of the asset and must not be softened.
    voice.gain = voice.target = static_cast<float>(volume);
    const std::scoped_lock guard(lock);
    voice.id = ++lastVoice;
    voices.push_back(std::move(voice));
    return lastVoice;
}

void Mixer::glide(Playing& voice, float target) {
    voice.target = target;
    // From gain 1 to 0 the step is -1/256 a frame. A new target during a glide starts from the
    // gain reached so far and takes the full ramp again.
    voice.step = (target - voice.gain) / rampFrames;
}

void Mixer::stop(Voice voice) {
    const std::scoped_lock guard(lock);
    if (Playing* playing = find(voice)) {
        playing->stopping = true;
        glide(*playing, 0);
    }
}

void Mixer::setVolume(Voice voice, double volume) {
    const std::scoped_lock guard(lock);
    // A stopping voice ignores new volumes, as another target would keep its fade from reaching 0
    // and the voice from leaving.
    if (Playing* playing = find(voice); playing && !playing->stopping) glide(*playing, static_cast<float>(volume));
}

double Mixer::positionMs(Voice voice) const {
    const std::scoped_lock guard(lock);
    const auto found = std::find_if(voices.begin(), voices.end(), [&](const Playing& p) { return p.id == voice; });
    if (found == voices.end()) return 0;
    std::int64_t position = found->position;
    // The length is read only once the samples are ready, since the decoder may still be filling
    // them.
    if (found->pcm->state == Pcm::State::ready) position = std::min(position, found->pcm->frames());
    return static_cast<double>(position) * 1000.0 / rate;
}

std::vector<Mixer::Voice> Mixer::takeEnds() {
    const std::scoped_lock guard(lock);
    return std::exchange(ends, {});
}

// Needs ready samples and the lock. With 100 frames, a loop point of 40, position 90 and 50 frames
// wanted, it adds 10, queues an end, jumps to 40 and adds 40 more, stopping at 80.
void Mixer::render(Playing& voice, float* out, int frames) {
    const std::int64_t length = voice.pcm->frames();
    const std::int16_t* samples = voice.pcm->samples.data();
    int done = 0;
    while (done < frames && !voice.ended) {
        if (voice.position >= length) {
            if (!voice.stopping) ends.push_back(voice.id);
            // A loop point at or past the end would yield no frames and spin here forever, so such
            // a voice ends instead.
            if (voice.loopFrom >= 0 && voice.loopFrom < length) {
                voice.position = voice.loopFrom;
            } else {
                voice.ended = true;
                break;
            }
        }
        const int run = static_cast<int>(std::min<std::int64_t>(frames - done, length - voice.position));
        const std::int16_t* from = samples + 2 * voice.position;
        float* to = out + 2 * static_cast<std::ptrdiff_t>(done);
        for (std::ptrdiff_t i = 0; i < run; ++i) {
            if (voice.gain != voice.target) {
                voice.gain += voice.step;
                // Rounding can carry the gain past its target; landing on it exactly ends the
                // glide and lets the test for gain 0 succeed.
                if ((voice.step > 0 && voice.gain > voice.target) || (voice.step < 0 && voice.gain < voice.target))
                    voice.gain = voice.target;
            }
            to[2 * i] += Pcm::heard(from[2 * i]) * voice.gain;
            to[2 * i + 1] += Pcm::heard(from[2 * i + 1]) * voice.gain;
        }
        voice.position += run;
        done += run;
    }
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    const std::scoped_lock guard(lock);
    for (Playing& voice : voices) {
        // Read once, so that both tests below judge the same state even if the decoder finishes
        // meanwhile.
        const Pcm::State state = voice.pcm->state;
        if (state == Pcm::State::ready) {
            render(voice, out, frames);
        } else if (state == Pcm::State::failed) {
            voice.ended = true; // silent, and it never reports an end
        }
        // A stopped voice leaves once it has faded out, or at once when it never had anything to play.
        if (voice.stopping && (voice.gain == 0 || state != Pcm::State::ready)) voice.ended = true;
    }
    // A voice that ended by itself stays until it is stopped, so its position can still be asked
    // for.
    std::erase_if(voices, [](const Playing& voice) { return voice.stopping && voice.ended; });
    // Clamped after the sum, as voices at 0.8 and 0.7 together reach 1.5.
    for (float* sample = out; sample != out + 2 * static_cast<std::size_t>(frames); ++sample)
        *sample = std::clamp(*sample, -1.0f, 1.0f);
}

} // namespace vellmoor
