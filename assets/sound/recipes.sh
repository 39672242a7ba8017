# One recipe for each sound: make_NAME writes NAME.ogg. Sourced by ./render, which defines score, synth, layers,
# later, shorten, effect and track. Levels: taps and rewards peak near full scale and are played at 0.3; the music
# peaks lower and is played at 0.6, so that it stays under the taps; the town's own noises are quieter than both.
# Dry clicks are made denser with SoX's contrast, because the ear hears a click's energy, not its peak.

# --- music -------------------------------------------------------------------------------------------------

# 16 bars of 4/4 at 80: 48 s. It loops from 100 ms.
make_BristaneSound() { track BristaneSound 48 0.1 -7.5; }
# 16 bars of 3/4 at 96: 30 s. It loops from 30 ms.
make_TasseiSound() { track TasseiSound 30 0.03 -10.5; }
# 16 bars of 4/4 at 66: 58.18 s. It loops from its start.
make_EndingSound() { track EndingSound 58.181818 0 -8.5; }

# A second of digital silence, looped for ever where a platform wants the audio kept open.
make_DummyBGM() { sox -D -n -r 44100 -c 1 DummyBGM.ogg trim 0 1; }

# --- taps and the interface --------------------------------------------------------------------------------

make_ClickSound() { score ClickSound; shorten ClickSound 0.18; effect ClickSound -1 contrast 85; }
make_TabSound() { score TabSound; shorten TabSound 0.15; effect TabSound -1 contrast 85; }
make_NoClickSound() { score NoClickSound; shorten NoClickSound 0.35; effect NoClickSound -6; }
make_LvupSound() { score LvupSound; shorten LvupSound 0.3; effect LvupSound -1; }
make_GiftUpSound() { score GiftUpSound; shorten GiftUpSound 0.9; effect GiftUpSound -1; }
make_RankupSound() { score RankupSound; shorten RankupSound 1.6; effect RankupSound -1; }
make_SkillOpenSound() { score SkillOpenSound; effect SkillOpenSound -1; }
make_MeterMax() { score MeterMax; effect MeterMax -1; }
make_TitleLogo() { score TitleLogo; effect TitleLogo -2; }
make_MachiHenkaSE() { score MachiHenkaSE; effect MachiHenkaSE -1; }
make_MachiHenkaSound() { score MachiHenkaSound; shorten MachiHenkaSound 2.5; effect MachiHenkaSound -2; }

# A soft wooden bubble that rises; its closing twin falls.
make_PopOnSound() {
  synth pop 0.11 sine 330-990 synth sine mix 660-1980 fade q 0.002 0.11 0.08 lowpass 3000
  synth knock 0.03 pinknoise bandpass 1800 1q fade p 0 0.03 0.028 gain -14
  layers PopOnSound pop knock
  effect PopOnSound -2
}
make_PopOffSound() {
  synth pop 0.11 sine 990-300 synth sine mix 1980-600 fade q 0.002 0.11 0.08 lowpass 2500
  synth knock 0.03 pinknoise bandpass 1200 1q fade p 0 0.03 0.028 gain -14
  layers PopOffSound pop knock
  effect PopOffSound -3
}

# A low muffled buzz that sags: the gauge cannot take power now.
make_NoChunyu() {
  synth NoChunyu 0.26 square 140-96 synth sine mix 70-48 lowpass 500 lowpass 700 fade q 0.003 0.26 0.16
  effect NoChunyu -7
}

# A puff of air with a wooden tick in front, as the scene slides across.
make_GamenMoveSound() {
  synth air 0.42 pinknoise bandpass 900 0.9q lowpass 2500 lowpass 3000 fade q 0.012 0.42 0.34
  synth tick 0.025 sine 1500 synth sine mix 2300 fade p 0 0.025 0.024 gain -6
  layers GamenMoveSound air tick
  effect GamenMoveSound -1 contrast 40
}

# A chain runs out link by link over a pulley and stops with a clunk.
make_ChainSound() {
  local links=() t=0 i=0
  for pitch in 2300 2650 2100 2500 2900 2200 2600 2400 2750 2150 2550; do
    synth "l$i" 0.07 sine "$pitch" synth sine mix "$((pitch * 27 / 10))" synth sine mix "$((pitch * 47 / 10))" \
      fade p 0 0.07 0.068 gain "-$((i % 3 * 2))"
    later "link$i" "l$i" "$t"
    links+=("link$i")
    t=$(awk -v t="$t" -v i="$i" 'BEGIN { print t + 0.045 + (i % 4) * 0.012 }')
    i=$((i + 1))
  done
  synth clunk 0.2 sine 160-90 synth brownnoise mix fade p 0 0.2 0.19 lowpass 900 gain -3
  later clunkLate clunk "$t"
  layers ChainSound "${links[@]}" clunkLate
  effect ChainSound -3
}

# An old set warms up: hiss, a hum and a thin whistle.
make_TvSound() {
  synth hiss 0.6 whitenoise highpass 1500 lowpass 8000 tremolo 23 40 fade q 0.01 0.6 0.3 gain -8
  synth hum 0.6 sine 100 synth sine mix 200 fade q 0.15 0.6 0.25 gain -8
  synth whine 0.6 sine 1000 fade q 0.02 0.6 0.4 gain -18
  layers TvSound hiss hum whine
  effect TvSound -8
}

# A switch snaps and a filament hums up to its glow.
make_TentouSound() {
  synth snap 0.015 whitenoise highpass 2500 fade p 0 0.015 0.014
  synth glow 0.9 sine 120 synth sine mix 240 synth sine mix 360 fade q 0.25 0.9 0.5 gain -10
  layers TentouSound snap glow
  effect TentouSound -6
}

# --- the power room ----------------------------------------------------------------------------------------

# A short hiss from the first machine's valve.
make_TapSmokeSound() {
  synth TapSmokeSound 0.45 whitenoise highpass 1800 lowpass 6500 lowpass 7500 fade q 0.004 0.45 0.38 tremolo 31 20
  effect TapSmokeSound -8
}

# A steam valve opens and lets go.
make_JoukiSound() {
  synth hiss 1.7 whitenoise highpass 2200 lowpass 6500 lowpass 7500 tremolo 17 25 fade q 0.05 1.7 1.2
  synth body 1.7 pinknoise bandpass 700 1q fade q 0.1 1.7 1.3 gain -8
  layers JoukiSound hiss body
  effect JoukiSound -4
}

# Current rises through a coil.
make_ChargeSound() {
  synth ChargeSound 0.75 sine 180-720 synth sine mix 270-1080 synth triangle mix 90-360 tremolo 19 55 \
    lowpass 2200 lowpass 2600 fade q 0.008 0.75 0.25
  effect ChargeSound -4
}

# The gift robot's clockwork whirrs and ticks as it comes down.
make_SkillMoveSound() {
  synth ticks 2.4 square 14 bandpass 2600 1.2q lowpass 6000 fade q 0.01 2.4 0.6 gain -6
  synth whirr 2.4 sine 420-330 synth sine mix 630-500 tremolo 14 70 fade q 0.02 2.4 0.8 gain -10
  layers SkillMoveSound ticks whirr
  effect SkillMoveSound -7
}

# A latch springs and the card's music box answers.
make_OpenSound() {
  synth latch 0.09 sine 900 synth sine mix 1750 synth whitenoise mix fade p 0 0.09 0.085 bandpass 1600 1q
  score OpenSound
  sox "$work/OpenSound.wav" -c 1 "$work/box.wav" silence 1 0.0002 -46d
  later boxLate box 0.05
  layers OpenSound latch boxLate
  effect OpenSound -2
}

# --- title and ending --------------------------------------------------------------------------------------

# Big gears start turning: a ratchet over a grinding rumble.
make_TitleBristane() {
  synth ratchet 3 square 9 bandpass 1900 1.2q lowpass 5000 fade q 0.01 3 0.8 gain -4
  synth grind 3 brownnoise lowpass 350 tremolo 4.5 60 fade q 0.3 3 1 gain -6
  synth clank 0.35 sine 210 synth sine mix 470 synth sine mix 730 fade p 0 0.35 0.34 gain -6
  layers TitleBristane ratchet grind clank
  effect TitleBristane -4
}

# The town spreads its wings and lifts: beats of air that rise into a long rush.
make_FlySound() {
  synth beats 2.6 pinknoise bandpass 500 0.8q tremolo 3.2 85 fade q 0.05 2.6 1.2
  synth rush 2.6 pinknoise bandpass 1400 0.6q fade q 1.2 2.6 1.2 gain -4
  layers FlySound beats rush
  effect FlySound -3
}

# The whole town winds down: a falling groan, a last clunk, and steam let out.
make_MachiStopSound() {
  synth groan 2.2 sawtooth 160-45 lowpass 600 fade q 0.02 2.2 0.9 gain -3
  synth clunk 0.5 sine 120-70 synth brownnoise mix lowpass 700 fade p 0 0.5 0.48
  later clunkLate clunk 1.9
  synth steam 1.6 whitenoise highpass 2500 lowpass 6500 lowpass 7500 fade q 0.1 1.6 1.2 gain -10
  later steamLate steam 2.0
  layers MachiStopSound groan clunkLate steamLate
  effect MachiStopSound -2
}

# --- the town, under everything ----------------------------------------------------------------------------

# One drop into a pool: a quick rising plink with a little room.
make_ShizukuSound() {
  synth ShizukuSound 0.12 sine 800-1900 fade q 0.001 0.12 0.1 pad 0 0.4 reverb 40 50 30
  effect ShizukuSound -15
}

# The boiler breathes out: a low rumble and a hiss.
make_M_1_2_youkouroSE() {
  synth rumble 0.8 brownnoise lowpass 220 fade q 0.05 0.8 0.5
  synth hiss 0.8 whitenoise highpass 2500 lowpass 6000 fade q 0.03 0.8 0.6 gain -10
  layers M_1_2_youkouroSE rumble hiss
  effect M_1_2_youkouroSE -17
}

# The furnace's wheels turn over: a wooden creak and a knock.
make_M_2_2_nazoSE() {
  synth creak 0.6 sawtooth 95-75 tremolo 27 80 bandpass 900 1.2q fade q 0.05 0.6 0.25
  synth knock 0.12 sine 150-90 fade p 0 0.12 0.11
  later knockLate knock 0.55
  layers M_2_2_nazoSE creak knockLate
  effect M_2_2_nazoSE -16
}

# The chimney puffs a cloud: a soft low whoomp.
make_M_3_3_entotsuSE() {
  synth M_3_3_entotsuSE 1.2 brownnoise synth pinknoise mix bandpass 380 0.9q fade q 0.06 1.2 0.9
  effect M_3_3_entotsuSE -19
}

# The fountain: water falling into its basin, with drops.
make_M_3_2_waterSE() {
  synth flow 5 pinknoise highpass 400 lowpass 5000 tremolo 6.7 35 tremolo 2.3 25 fade q 0.6 5 1.6
  local drops=() i=0
  for at in 0.3 0.9 1.4 2.2 2.6 3.1 3.8; do
    synth "d$i" 0.05 sine "$((1400 + i * 130))-$((2600 + i * 170))" fade p 0 0.05 0.045 gain -10
    later "drop$i" "d$i" "$at"
    drops+=("drop$i")
    i=$((i + 1))
  done
  layers M_3_2_waterSE flow "${drops[@]}"
  effect M_3_2_waterSE -15
}

# The windmill's sails sweep by twice, and its shaft creaks.
make_M_4_4_fushaSE() {
  synth sweep 1.5 pinknoise bandpass 650 0.7q tremolo 1.4 90 fade q 0.1 1.5 0.5
  synth creak 0.4 sawtooth 70-62 tremolo 33 70 bandpass 1100 1.5q fade q 0.05 0.4 0.2 gain -6
  later creakLate creak 0.3
  layers M_4_4_fushaSE sweep creakLate
  effect M_4_4_fushaSE -11
}

# The great gear moves on a tooth: an iron clank, ringing at inharmonic partials that die fast, and the pawl's
# tick that drops into place after it.
make_M_4_3_bristane() {
  synth ring 0.5 sine 231 synth sine mix 587 synth sine mix 1093 synth sine mix 1712 fade p 0 0.5 0.49 fade p 0 0.5 0.49
  synth hit 0.06 brownnoise synth whitenoise mix lowpass 2500 fade p 0 0.06 0.058
  synth pawl 0.03 whitenoise highpass 3000 lowpass 7000 fade p 0 0.03 0.028 gain -4
  later pawlLate pawl 0.22
  synth pawl2 0.03 whitenoise highpass 2500 lowpass 6000 fade p 0 0.03 0.028 gain -9
  later pawl2Late pawl2 0.27
  layers M_4_3_bristane ring hit pawlLate pawl2Late
  effect M_4_3_bristane -14
}

# The walking town sets a foot down: a heavy thud with a creak of its joints.
make_M_5_1_moveSE() {
  synth thud 0.45 sine 70-38 synth brownnoise mix lowpass 260 fade p 0 0.45 0.42
  synth joint 0.3 sawtooth 110-90 tremolo 21 70 bandpass 800 1.3q fade q 0.05 0.3 0.15 gain -9
  later jointLate joint 0.12
  layers M_5_1_moveSE thud jointLate
  effect M_5_1_moveSE -16
}

# A piece of scrap drops onto the belt: a couple of tinny clinks and a dull knock.
make_arm_fallSound() {
  synth knock 0.2 sine 130-80 synth brownnoise mix lowpass 500 fade p 0 0.2 0.19
  synth tin1 0.09 sine 1700 synth sine mix 2930 synth sine mix 4410 fade p 0 0.09 0.085 gain -6
  synth tin2 0.07 sine 2100 synth sine mix 3500 fade p 0 0.07 0.065 gain -10
  later tin2Late tin2 0.06
  layers arm_fallSound knock tin1 tin2Late
  effect arm_fallSound -14
}

# The train's steam whistle: a short toot and a long one, a chord of three pipes with breath in it.
make_SlSound() {
  local toots=()
  for part in short long; do
    local len=0.35
    [[ $part == long ]] && len=1.1
    synth "pipes_$part" "$len" sine 523-587 synth sine mix 659-740 synth sine mix 784-880 \
      fade q 0.06 "$len" 0.25
    synth "breath_$part" "$len" pinknoise bandpass 1500 0.8q lowpass 5000 fade q 0.04 "$len" 0.3 gain -8
    layers "toot_$part" "pipes_$part" "breath_$part"
  done
  later tootLong toot_long 0.5
  layers SlSound toot_short tootLong
  effect SlSound -24
}

# One stroke of the clock tower's bell; it plays three, a second apart.
make_Clock_Sound1() { score Clock_Sound1; effect Clock_Sound1 -15; }
