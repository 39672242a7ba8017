/*
 * Runs SoundMaster, and once the MySoundManager beneath it, on a fake audio back end and a frame
 * signal that the tests emit by hand. No time passes by itself: a test sets the position of a
 * playback, emits a frame, and reads the volume and state that the code under test has given the
 * channel. The number of loads and plays shows what was made anew, restarted or left alone.
 */
#include "system/sound/SoundMaster.h"

#include "system/sound/FakeAudio.h"
#include "system/sound/SoundAssets.h"
#include "system/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vellmoor {
namespace {

using testing::FakeAudio;

struct Service {
    // The master is given the audio and the signal, so both are declared before it and outlive it.
    explicit Service(int soundNg = 0) : master(audio, frames, soundNg) {}

    /// One frame in which the current track's playback has moved on to `positionMs`.
    void frameAt(double positionMs) {
        // The position is set before the signal, because a fade decides from it whether a step is
        // due. It goes to the newest play of either kind, so the track must have been played after
        // any effect.
        audio.last().position = positionMs;
        frames.emit();
    }

    FakeAudio audio;
    Signal<> frames;
    SoundMaster master;
};

TEST(SoundMaster, PreloadsEveryEffectAndPlaysEachNameFromItsFirstAsset) {
    Service service;
    const std::set<std::string> loaded(service.audio.loads.begin(), service.audio.loads.end());
    EXPECT_EQ(service.audio.loads.size(), 37u); // "machi_henka" comes twice; its second asset is never made
    EXPECT_FALSE(loaded.contains("MachiHenkaSound"));
    EXPECT_FALSE(loaded.contains("TasseiSound"));

    std::set<std::string> played;
    for (const auto& effect : soundAssets::effects) {
        // A repeated name plays what was registered first, so the second entry's asset and volume
        // are not to be expected here.
        if (played.contains(std::string(effect.name))) continue;
        played.insert(std::string(effect.name));
        service.master.playSE(effect.name);
        const auto& last = service.audio.last();
        // The literal pins down which of the two assets has to come first in the table.
        EXPECT_EQ(last.asset, effect.name == "machi_henka" ? "MachiHenkaSE" : effect.asset) << effect.name;
        EXPECT_EQ(last.playback.startMs, 0) << effect.name;
        EXPECT_DOUBLE_EQ(last.volume, effect.volume) << effect.name;
        // An effect has no loop point, whereas a track loops from the place where it starts.
        EXPECT_FALSE(last.playback.loopFromMs) << effect.name;
    }
    EXPECT_EQ(service.audio.loads.size(), 37u); // nothing made again

    for (const auto& track : soundAssets::tracks) {
        service.master.playBGM(track.name);
        const auto& last = service.audio.last();
        EXPECT_EQ(last.asset, track.asset);
        EXPECT_EQ(last.playback.startMs, track.startMs);
        EXPECT_EQ(last.playback.loopFromMs, track.startMs);
        EXPECT_DOUBLE_EQ(last.volume, 0.6);
        EXPECT_EQ(service.master.sounds().currentBGM(), track.name);
    }
    // The 37 effects made at the start plus one load for each of the three tracks.
    EXPECT_EQ(service.audio.loads.size(), 40u); // each track made at its first play
}

TEST(SoundMaster, TheSoundSettingMutesBothKindsOnlyAtOne) {
    // The setting is not read as true or false: 2 and -1 are heard just like 0.
    for (const auto& [soundNg, heard] : {std::pair{0, true}, {1, false}, {2, true}, {-1, true}}) {
        Service service(soundNg);
        service.master.playSE("click");
        EXPECT_DOUBLE_EQ(service.audio.last().volume, heard ? 0.3 : 0.0) << soundNg;
        service.master.playBGM("bristane");
        EXPECT_DOUBLE_EQ(service.audio.last().volume, heard ? 0.6 : 0.0) << soundNg;
        EXPECT_TRUE(service.master.sounds().track("bristane")->playing()) << soundNg; // also when silent
    }
}

TEST(SoundMaster, ReadsTheSettingThroughTheSaveStore) {
    // A missing value leaves the sound on. The number 1 mutes in either numeric form, but the text
    // "1" does not.
    for (const auto& [stored, heard] : {std::pair<std::optional<StoredValue>, bool>{std::nullopt, true},
                                        {StoredValue(0), true},
                                        {StoredValue(1), false},
                                        {StoredValue(1.0), false},
                                        {StoredValue("1"), true}}) {
        StoredObject data;
        if (stored) data["soundNg"] = *stored;
        const SaveKeys save(data);
        FakeAudio audio;
        Signal<> frames;
        SoundMaster master(audio, frames, save);
        master.playSE("tab");
        EXPECT_DOUBLE_EQ(audio.last().volume, heard ? 0.3 : 0.0);
    }
}

TEST(SoundMaster, RegistrationIgnoresEmptyAndRepeatedNamesAndBoundsItsFigures) {
    FakeAudio audio;
    Signal<> frames;
    MySoundManager engine(audio, frames);
    engine.addSE("", "Nameless", 0, 1, 0.3, true);
    engine.addSE("bell", "Bell", 0, 0, 3.0, false);
    engine.addSE("bell", "OtherBell", 0, 1, 0.3, true);
    engine.addBGM("bell", "BellTrack", 20, 2, 0.5, false);
    // None of the four registrations has loaded anything, neither the accepted nor the ignored
    // ones.
    EXPECT_TRUE(audio.loads.empty());

    ASSERT_NE(engine.effect("bell"), nullptr);
    EXPECT_EQ(engine.effect("bell")->asset(), "Bell");
    // The volume of 3.0 is cut to 2.5, and the count of 0 plays is raised to 1.
    EXPECT_DOUBLE_EQ(engine.effect("bell")->registeredVolume(), 2.5);
    EXPECT_EQ(engine.effect("bell")->plays(), 1);
    EXPECT_EQ(engine.track("bell")->asset(), "BellTrack"); // the same name in the other table is another sound

    engine.playBGM("bell");
    audio.last().end();
    EXPECT_TRUE(audio.last().alive); // one of two plays done: it goes on from its offset
    EXPECT_TRUE(engine.track("bell")->playing());
    audio.last().end();
    EXPECT_FALSE(audio.last().alive);
    EXPECT_FALSE(engine.track("bell")->playing());
    EXPECT_EQ(engine.currentBGM(), "bell"); // a track that ends by itself stays current
}

TEST(SoundMaster, AnEffectRestartsWhenPlayedAgainAndEndsAfterOnePlay) {
    Service service;
    service.master.playSE("lvup");
    // Keeps the first record at hand, since `last` will mean the second play from then on.
    auto first = service.audio.plays.back();
    // A position other than 0 makes a restart distinguishable from a resume, which would start at
    // 120.
    first->position = 120;
    service.master.playSE("lvup");
    EXPECT_FALSE(first->alive);
    EXPECT_TRUE(service.audio.last().alive);
    EXPECT_EQ(service.audio.last().playback.startMs, 0);

    service.audio.last().end();
    EXPECT_FALSE(service.audio.last().alive);
    EXPECT_FALSE(service.master.sounds().effect("lvup")->playing());
}

TEST(SoundMaster, TheCurrentTrackIsNotRestartedAndAnotherCutsItAtOnce) {
    Service service;
    service.master.playBGM("bristane");
    const auto bristane = service.audio.plays.back();
    service.master.playBGM("bristane");
    service.master.playFadeBGM("bristane", 500);
    // Neither call made a new play: asking for the track that is already current changes nothing,
    // with or without a fade.
    EXPECT_EQ(service.audio.plays.size(), 1u);
    EXPECT_EQ(service.audio.plays.back(), bristane);

    service.master.stopFadeBGM(500);
    service.master.playBGM("bristane"); // also not while it fades out
    EXPECT_EQ(service.audio.plays.back(), bristane);
    // Another track does not wait for the running fade-out, and the two do not overlap: the old
    // channel is destroyed in this call.
    service.master.playFadeBGM("tassei", 500);
    EXPECT_FALSE(bristane->alive);
    EXPECT_EQ(service.master.sounds().currentBGM(), "tassei");

    service.master.stopBGM();
    EXPECT_FALSE(service.audio.last().alive);
    // Stopping clears the current name, unlike a track that ends by itself.
    EXPECT_EQ(service.master.sounds().currentBGM(), "");
}

TEST(SoundMaster, FadesStepOncePerHundredMillisecondsOfPlayback) {
    Service service;
    // 500 ms make five steps of 100 ms, each adding 0.6 / 5 = 0.12.
    service.master.playFadeBGM("tassei", 500);
    EXPECT_DOUBLE_EQ(service.audio.last().volume, 0);

    std::vector<double> heard;
    // Positions 30 and 80 lie in the same slot of 100 ms and share one step; 130 is in the next
    // and takes the second. The full volume is reached at 430, in the fifth slot.
    for (double position = 30; position < 560; position += 50) {
        service.frameAt(position);
        heard.push_back(service.audio.last().volume);
    }
    const std::vector<double> expected{0.12, 0.12, 0.24, 0.24, 0.36, 0.36, 0.48, 0.48, 0.6, 0.6, 0.6};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], expected[i], 1e-9) << i;
    EXPECT_FALSE(service.master.sounds().track("tassei")->fading());

    service.master.stopFadeBGM(500);
    heard.clear();
    for (double position = 2000; position < 7000; position += 1000) { // one step a frame, however far it moved
        service.frameAt(position);
        heard.push_back(service.audio.last().volume);
    }
    // The loop runs five frames but only four volumes are compared, because the fifth frame ends
    // the track.
    const std::vector<double> down{0.48, 0.36, 0.24, 0.12};
    for (std::size_t i = 0; i < down.size(); ++i) EXPECT_NEAR(heard[i], down[i], 1e-9) << i;
    EXPECT_FALSE(service.audio.last().alive); // the fifth step stopped it
    EXPECT_EQ(service.master.sounds().currentBGM(), "");
}

TEST(SoundMaster, MutingSilencesAtOnceAndUnmutingRestoresTheRegisteredVolume) {
    Service service;
    service.master.volOffBGM();
    service.master.volOffSE();
    // The fade-in starts while the music is muted, so the volume stays at 0 and the unmute below
    // has a pending fade to deal with.
    service.master.playFadeBGM("ending", 1000);
    const auto ending = service.audio.plays.back();
    EXPECT_DOUBLE_EQ(ending->volume, 0);
    service.master.playSE("chain");
    const auto chain = service.audio.plays.back();
    EXPECT_DOUBLE_EQ(chain->volume, 0);

    service.master.volOnBGM();
    EXPECT_DOUBLE_EQ(ending->volume, 0.6); // at once, without a fade-in
    EXPECT_FALSE(service.master.sounds().track("ending")->fading());
    service.master.volOnSE();
    // The effect kept its channel while muted, so the unmute only has to raise the volume to the
    // registered 0.8.
    EXPECT_DOUBLE_EQ(chain->volume, 0.8); // the rest of the effect is heard

    service.master.volOffSE();
    EXPECT_DOUBLE_EQ(chain->volume, 0);
    chain->end();
    service.master.volOnSE(); // an effect that has ended stays silent
    EXPECT_FALSE(chain->alive);
}

TEST(SoundMaster, AFadeOutStartedWhileMutedWaitsThenRunsAfterTheUnmute) {
    Service service;
    service.master.playBGM("tassei");
    service.master.volOffBGM();
    service.master.stopFadeBGM(500);
    // The position runs far past the 500 ms of the fade, yet no step is taken while muted.
    // Otherwise the track would be stopped and no longer current.
    for (double position = 100; position < 3000; position += 100) service.frameAt(position);
    EXPECT_TRUE(service.audio.last().alive);
    EXPECT_DOUBLE_EQ(service.audio.last().volume, 0);
    EXPECT_EQ(service.master.sounds().currentBGM(), "tassei");

    service.master.volOnBGM();
    EXPECT_DOUBLE_EQ(service.audio.last().volume, 0.6);
    service.frameAt(3100);
    EXPECT_DOUBLE_EQ(service.audio.last().volume, 0); // its table was made from silence
    // The frame at 3100 was the first step, these are the second to the fourth, and 3500 is the
    // fifth, which stops the track. The fade thus keeps its full number of steps although nothing
    // is heard.
    for (double position = 3200; position < 3500; position += 100) service.frameAt(position);
    EXPECT_TRUE(service.audio.last().alive);
    service.frameAt(3500);
    EXPECT_FALSE(service.audio.last().alive);
    EXPECT_EQ(service.master.sounds().currentBGM(), "");
}

TEST(SoundMaster, AFadeOutOfASuspendedTrackStopsItAtOnceAndLeavesItCurrent) {
    Service service;
    service.master.playBGM("tassei");
    service.master.chudanBGM();
    service.master.stopFadeBGM(500);
    // The fade-out has ended the suspension, so this finds nothing to resume and the number of
    // plays stays at one.
    service.master.rePlayBGM(); // no longer suspended: nothing comes back
    EXPECT_EQ(service.audio.plays.size(), 1u);
    EXPECT_FALSE(service.master.sounds().track("tassei")->playing());
    EXPECT_EQ(service.master.sounds().currentBGM(), "tassei");
}

TEST(SoundMaster, ASuspendedTrackResumesAtItsPositionAndGoesOnWithItsFade) {
    Service service;
    service.master.playFadeBGM("ending", 1000);
    // A fade of 1000 ms has ten steps of 0.06. Position 50 takes the first and 150 the second,
    // which gives 0.12.
    service.frameAt(50);
    service.frameAt(150);
    EXPECT_NEAR(service.audio.last().volume, 0.12, 1e-9);
    service.audio.last().position = 160.7;
    service.master.chudanBGM();
    EXPECT_FALSE(service.audio.last().alive);
    service.frames.emit(); // no step while suspended
    service.master.rePlayBGM();

    const auto& resumed = service.audio.last();
    // The fraction of 160.7 is dropped: the playback starts again at whole milliseconds.
    EXPECT_EQ(resumed.playback.startMs, 160);
    EXPECT_EQ(resumed.playback.loopFromMs, 0.0);
    EXPECT_NEAR(resumed.volume, 0.12, 1e-9);
    service.frameAt(190); // still the slot of the last step
    EXPECT_NEAR(service.audio.last().volume, 0.12, 1e-9);
    // 210 lies in the next slot of 100 ms, so the fade goes on with its third step, 0.18. It
    // neither starts over nor repeats the step taken before the pause.
    service.frameAt(210);
    EXPECT_NEAR(service.audio.last().volume, 0.18, 1e-9);

    service.master.rePlayBGM(); // only a suspended track comes back
    EXPECT_EQ(service.audio.plays.size(), 2u);
}

TEST(SoundMaster, ThePowerRoomTrackLoopsFromItsOffsetAlsoAfterAResume) {
    Service service;
    service.master.playBGM("bristane");
    const auto first = service.audio.plays.back();
    first->end();
    EXPECT_TRUE(first->alive); // the back end went on from 100 ms without a gap
    EXPECT_DOUBLE_EQ(first->volume, 0.6);
    first->position = 5000.9;
    service.master.chudanBGM();
    service.master.rePlayBGM();
    EXPECT_EQ(service.audio.last().playback.startMs, 5000);
    // The resumed playback starts at 5000 but still loops from the track's own offset. With the
    // resume position as its loop point it would never play the first five seconds again.
    EXPECT_EQ(service.audio.last().playback.loopFromMs, 100.0);
}

TEST(SoundMaster, SuspendedEffectsComeBackUnlessStoppedMeanwhile) {
    Service service;
    service.master.playSE("skillMove");
    service.audio.last().position = 800;
    service.master.playSE("jouki");
    service.audio.last().end(); // over before the pause
    service.master.chudanSEAll();
    service.master.rePlaySEAll();
    // Two plays before the pause and one after it: only the effect that was still running has come
    // back.
    ASSERT_EQ(service.audio.plays.size(), 3u);
    EXPECT_EQ(service.audio.last().asset, "SkillMoveSound");
    EXPECT_EQ(service.audio.last().playback.startMs, 800);

    service.master.chudanSEAll();
    // Stopping also drops the suspended state, so the call after it has nothing to bring back and
    // the count stays at three.
    service.master.stopSEAll();
    service.master.rePlaySEAll();
    EXPECT_EQ(service.audio.plays.size(), 3u);
}

TEST(SoundMaster, AClearedEffectIsMadeAgainAtItsNextPlay) {
    Service service;
    service.master.playSE("titleBristane");
    service.master.clearSE("titleBristane");
    EXPECT_FALSE(service.audio.last().alive);
    EXPECT_FALSE(service.master.sounds().effect("titleBristane")->hasData());
    service.master.playSE("titleBristane");
    // The first load is the one made at the start, the second comes from the play after the
    // clearing, which threw away the sound's data as well as its channel.
    EXPECT_EQ(std::count(service.audio.loads.begin(), service.audio.loads.end(), "TitleBristane"), 2);
    EXPECT_TRUE(service.audio.last().alive);
}

} // namespace
} // namespace vellmoor
