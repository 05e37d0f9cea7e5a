// The mixer and the sounds made in code: a voice renders non-silent, bounded samples and ends
// on time; loops run until stopped; the audio event log records requests with no device; a
// device opened in the background starts the loops asked for meanwhile and drops the one-shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBacklog.h"
#include "engine/audio/SoundSamples.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

using eng::Mixer;
using eng::Synth;
using Kind = Mixer::Request::Kind;

// Gathers loudness over many blocks. The squares are summed in double, so thousands of small terms
// do not lose precision.
struct Level {
    float peak = 0.f;
    double sumSquares = 0.0;
    size_t frames = 0;
    // With nothing rendered the level is 0 instead of a division by zero.
    float rms() const { return frames ? static_cast<float>(std::sqrt(sumSquares / frames)) : 0.f; }
};

// Renders blocks until the mixer falls silent or `maxFrames` pass; returns the frames rendered
// while a voice sounded.
size_t RenderUntilSilent(Mixer& mixer, size_t maxFrames, Level& level) {
    // Lengths are counted in whole blocks: a voice of 4410 frames ends within the 18th block and
    // is reported as 4608.
    constexpr size_t kBlock = 256;
    std::vector<float> block(kBlock);
    size_t sounding = 0;
    for (size_t done = 0; done < maxFrames; done += kBlock) {
        mixer.Render(block.data(), kBlock);
        for (float s : block) {
            level.peak = std::max(level.peak, std::abs(s));
            level.sumSquares += static_cast<double>(s) * s;
        }
        // The silent rest of a voice's last block counts too, which lowers the rms a little.
        level.frames += kBlock;
        // The block in which the voice ended still counts as sounding, hence the extra block in
        // the result.
        if (mixer.activeVoices() == 0) return sounding + kBlock;
        sounding += kBlock;
    }
    // Reached only by a voice that is still active after maxFrames, rounded up to whole blocks.
    return sounding;
}

// One way of playing the same tone, with the length and peak expected of it.
struct VoiceCase {
    const char* name;
    Kind kind;
    float pitch;
    float volume;
    size_t endsBy;  // frames; 0: never ends on its own
    float maxPeak;
};

class mixerVoice : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(mixerVoice, RendersBoundedSoundAndEndsOnTime) {
    const VoiceCase& c = GetParam();
    // A tenth of a second of 440 Hz: 4410 samples.
    const eng::SoundSamples tone(Synth::Tone(Synth::Wave::sine, 440.f, 440.f, 0.1f, 0.8f));
    // The end frames of the cases are worked out from this length, so a different one makes them
    // meaningless.
    ASSERT_EQ(tone.size(), 4410u);
    Mixer mixer;
    // One-shots and loops alike go on channel 3, which the stop below names to reach the loop.
    ASSERT_TRUE(mixer.Post({c.kind, &tone, c.volume, c.pitch, 3}));
    Level level;
    // 44100 frames are ten passes of the tone, enough to tell a loop from a voice that ends.
    const size_t rendered = RenderUntilSilent(mixer, 44100, level);
    EXPECT_GT(level.rms(), 0.05f);
    EXPECT_LE(level.peak, c.maxPeak);
    if (c.endsBy) {
        // RenderUntilSilent rounds up to a block, so the end may be seen up to 256 frames late but
        // not early.
        EXPECT_LE(rendered, c.endsBy + 256);
        EXPECT_GE(rendered, c.endsBy);
        EXPECT_EQ(mixer.activeVoices(), 0u);
    } else {
        EXPECT_EQ(mixer.activeVoices(), 1u);
        // A stop is matched by its channel alone; it carries no samples.
        mixer.Post({Kind::stop, nullptr, 0.f, 1.f, 3});
        // A stop fades out instead of cutting mid-wave: still sounding at first, then silent.
        std::vector<float> tail(Mixer::kFadeFrames + 64);
        // One render covers the whole fade and 64 frames beyond it, where the output must be
        // exactly zero.
        mixer.Render(tail.data(), tail.size());
        EXPECT_EQ(mixer.activeVoices(), 0u);
        const auto fading = tail.begin() + Mixer::kFadeFrames / 4;
        EXPECT_GT(*std::max_element(tail.begin(), fading), 0.05f);
        // The extra frame leaves room for the last step of the fade.
        EXPECT_TRUE(std::all_of(tail.begin() + Mixer::kFadeFrames + 1, tail.end(),
                                [](float s) { return s == 0.f; }));
    }
}

// At pitch 2 the mixer reads two samples per frame, so 4410 samples last 2205 frames. The peaks
// follow from the tanh on the mix: 0.8 gives about 0.66, under 0.7, while the loud case's 0.8 * 8
// = 6.4 is squeezed to just about 1 instead of passing it.
INSTANTIATE_TEST_SUITE_P(cases, mixerVoice,
                         ::testing::Values(VoiceCase{"oneShot", Kind::play, 1.f, 1.f, 4410, 0.7f},
                                           VoiceCase{"octaveUp", Kind::play, 2.f, 1.f, 2205, 0.7f},
                                           VoiceCase{"loud", Kind::play, 1.f, 8.f, 4410, 1.f},
                                           VoiceCase{"loop", Kind::loop, 1.f, 1.f, 0, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(mixer, AFullQueueDropsTheRequestInsteadOfWaiting) {
    Mixer mixer;
    // A sound of a single sample ends after one frame, so one rendered frame both sounds every
    // voice and frees it.
    const eng::SoundSamples sample(std::vector<float>{0.01f});
    // Requests wait in the queue until a render takes them out, so posting without rendering fills
    // it exactly.
    for (size_t i = 0; i < Mixer::kQueue; ++i)
        EXPECT_TRUE(mixer.Post({Kind::play, &sample, 1.f, 1.f, Mixer::kNoChannel}));
    EXPECT_FALSE(mixer.Post({Kind::play, &sample, 1.f, 1.f, Mixer::kNoChannel}));
    float out = 0.f;
    mixer.Render(&out, 1);  // drains it: only as many sound as there are voices
    // Each voice adds 0.01 and the sum goes through tanh. The requests beyond kVoices are dropped
    // rather than kept for a later frame, as no voice is active afterwards.
    EXPECT_FLOAT_EQ(out, std::tanh(0.01f * Mixer::kVoices));
    EXPECT_EQ(mixer.activeVoices(), 0u);
    EXPECT_TRUE(mixer.Post({Kind::play, &sample, 1.f, 1.f, Mixer::kNoChannel}));
}

TEST(mixer, AChannelHoldsOneLoopCrossFadesToTheNextAndFollowsItsAdjustments) {
    // Constant samples give a flat output, so any movement in it comes from a fade or a change of
    // level.
    const eng::SoundSamples up(std::vector<float>(100, 0.5f));
    const eng::SoundSamples down(std::vector<float>(100, -0.5f));
    Mixer mixer;
    mixer.Post({Kind::loop, &up, 1.f, 1.f, 0});
    // Ten frames longer than a fade, so the last sample shows the settled level.
    std::vector<float> out(Mixer::kFadeFrames + 10);
    mixer.Render(out.data(), out.size());
    EXPECT_FLOAT_EQ(out.back(), std::tanh(0.5f));

    mixer.Post({Kind::loop, &down, 1.f, 1.f, 0});
    mixer.Render(out.data(), out.size());
    // The replaced loop gives up its voice once its fade is over; only the new one remains.
    EXPECT_EQ(mixer.activeVoices(), 1u);
    EXPECT_FLOAT_EQ(out.back(), std::tanh(-0.5f));
    // No click: the swap moves a little each sample.
    float step = std::abs(out[0] - std::tanh(0.5f));
    // The first step, against the end of the previous block, is counted too. The swap covers about
    // 0.92, from tanh(0.5) to tanh(-0.5), so steps under 0.01 mean it is spread over at least 93
    // samples.
    for (size_t i = 1; i < out.size(); ++i) step = std::max(step, std::abs(out[i] - out[i - 1]));
    EXPECT_LT(step, 0.01f);

    // Volume 0 silences the loop without ending it: the voice stays on its channel, where a later
    // adjust can raise it again.
    mixer.Post({Kind::adjust, nullptr, 0.f, 2.f, 0});
    mixer.Render(out.data(), out.size());
    EXPECT_EQ(mixer.activeVoices(), 1u);
    // The new level is in force within the first few samples.
    EXPECT_FLOAT_EQ(out[5], 0.f);
}

TEST(synth, NoiseIsFilteredBoundedAndOverlayGrowsTheBase) {
    // The second argument sets how bright the noise is: the lower it is, the less neighbouring
    // samples differ.
    const std::vector<float> dull = Synth::Noise(0.1f, 200.f, 1.f);
    const std::vector<float> bright = Synth::Noise(0.1f, 15000.f, 1.f);
    auto roughness = [](const std::vector<float>& v) {  // mean step between samples
        double sum = 0.0;
        for (size_t i = 1; i < v.size(); ++i) sum += std::abs(v[i] - v[i - 1]);
        return sum / static_cast<double>(v.size());
    };
    // Comparing the two mean steps needs no exact spectrum and holds whatever random samples were
    // drawn.
    EXPECT_LT(roughness(dull) * 4, roughness(bright));
    for (float s : bright) ASSERT_LE(std::abs(s), 1.f);

    std::vector<float> base(10, 0.25f);
    // The last argument is a start time in seconds, here exactly 5 samples. Ten samples laid from
    // index 5 end at 15, so the base grows by 5: indices 0 to 4 hold the base alone, 5 to 9 the
    // sum of 0.5, and 10 to 14 the overlay alone.
    Synth::Overlay(base, std::vector<float>(10, 0.25f), 5.f / Mixer::kSampleRate);
    ASSERT_EQ(base.size(), 15u);
    EXPECT_FLOAT_EQ(base[4], 0.25f);
    EXPECT_FLOAT_EQ(base[5], 0.5f);
    EXPECT_FLOAT_EQ(base[14], 0.25f);
}

struct packCase {
    const char* name;
    std::vector<float> samples;
};

class soundSamples : public ::testing::TestWithParam<packCase> {};

// Kept as 16-bit steps of the sound's own loudest sample: every sample within half a step, the
// quietest sound as finely stepped as the loudest, and one louder than 1 not clipped.
TEST_P(soundSamples, KeepEverySampleWithinHalfAStepOfItsOwnLoudest) {
    const std::vector<float>& made = GetParam().samples;
    const eng::SoundSamples kept(made);
    ASSERT_EQ(kept.size(), made.size());
    float loudest = 0.f;
    int16_t widest = 0;
    for (size_t i = 0; i < made.size(); ++i) {
        // A stored step times unit gives the sample back. Rounding costs at most half a unit, and
        // the extra 0.01 allows for float error.
        ASSERT_NEAR(kept.data()[i] * kept.unit(), made[i], kept.unit() * 0.51f) << i;
        loudest = std::max(loudest, std::abs(made[i]));
        // std::abs turns the 16-bit value into an int, so it is cast back for std::max, which
        // needs both arguments of one type.
        widest = std::max(widest, static_cast<int16_t>(std::abs(kept.data()[i])));
    }
    // The loudest sample takes the full 32767 steps, whatever its size. Silence and an empty sound
    // have no loudest sample to scale by and must keep only zeros.
    if (loudest > 0.f) {
        EXPECT_EQ(widest, 32767);
        EXPECT_FLOAT_EQ(kept.unit() * 32767.f, loudest);
    } else {
        EXPECT_EQ(widest, 0);
    }
}

std::vector<float> Layered() {
    std::vector<float> loud = Synth::Tone(Synth::Wave::square, 220.f, 220.f, 0.05f, 0.9f);
    // Two equal tones laid exactly over each other double the level, from 0.9 up to 1.8, well past
    // 1.
    Synth::Overlay(loud, Synth::Tone(Synth::Wave::square, 220.f, 220.f, 0.05f, 0.9f), 0.f);
    return loud;
}

INSTANTIATE_TEST_SUITE_P(cases, soundSamples,
                         ::testing::Values(packCase{"whisper", Synth::Tone(Synth::Wave::sine, 440.f,
                                                                           440.f, 0.05f, 0.001f)},
                                           packCase{"noise", Synth::Noise(0.05f, 3000.f, 0.6f)},
                                           packCase{"louderThanOne", Layered()},
                                           packCase{"silence", std::vector<float>(64, 0.f)},
                                           packCase{"none", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(audio, WithoutADeviceRequestsAreLoggedAndTheLogIsBounded) {
    // This is the Audio shared by the whole process, so its log is emptied before the test and
    // again after it.
    eng::Audio& audio = eng::Audio::Get();
    EXPECT_FALSE(audio.isOpen());
    audio.ClearEvents();
    audio.Add("test.beep",
              eng::SoundSamples(Synth::Tone(Synth::Wave::square, 880.f, 880.f, 0.01f, 0.5f)));
    audio.Play("test.beep");
    audio.Loop(2, "test.beep");
    // An adjust leaves no line in the event log: four calls here, three lines expected below.
    audio.Adjust(2, 0.5f, 1.5f);
    audio.Stop(2);
    EXPECT_EQ(std::vector<std::string>(audio.events().begin(), audio.events().end()),
              (std::vector<std::string>{"play test.beep", "loop 2 test.beep", "stop 2"}));
    // Ten more than the log may hold; its size stops at the limit instead of growing with every
    // request.
    for (size_t i = 0; i < eng::Audio::kLogLimit + 10; ++i) audio.Play("test.beep");
    EXPECT_EQ(audio.events().size(), eng::Audio::kLogLimit);
    audio.ClearEvents();
}

// What one block of the mix sounds like, loudest sample.
float Loudness(Mixer& mixer) {
    std::vector<float> block(512);
    // Each call also moves the mixer on by 512 frames, so calls in a row hear successive moments
    // of the same voice.
    mixer.Render(block.data(), block.size());
    float peak = 0.f;
    for (float s : block) peak = std::max(peak, std::abs(s));
    return peak;
}

// The channel decides which switch applies: a loop on the music channel obeys the music one, while
// loops on other channels and one-shots obey the sound one.
struct muteCase {
    const char* name;
    bool soundMuted;
    bool musicMuted;
    Kind kind;
    int channel;
    bool heard;
};

class mixerMute : public ::testing::TestWithParam<muteCase> {};

TEST_P(mixerMute, EachSwitchSilencesOnlyItsKindAndUnmutingBringsItBackAtItsLevel) {
    const muteCase& c = GetParam();
    // One second long, while the test renders only 3 * 512 frames, so even a one-shot is still
    // playing at the end.
    const eng::SoundSamples hum(std::vector<float>(44100, 0.5f));
    Mixer mixer;
    mixer.SetSoundMuted(c.soundMuted);
    mixer.SetMusicMuted(c.musicMuted);
    mixer.Post({c.kind, &hum, 0.8f, 1.f, c.channel});
    // Heard, the level is tanh(0.8 * 0.5), about 0.38, far above the threshold; muted, it must
    // stay under 0.1.
    EXPECT_EQ(Loudness(mixer) > 0.1f, c.heard);
    // Asked for while muted: the engine's level follows the speed every frame.
    mixer.Post({Kind::adjust, nullptr, 0.6f, 1.f, c.channel});
    EXPECT_EQ(Loudness(mixer) > 0.1f, c.heard);
    EXPECT_EQ(mixer.activeVoices(), 1u) << "a muted voice plays on unheard";

    mixer.SetSoundMuted(false);
    mixer.SetMusicMuted(false);
    // tanh(0.6 * 0.5) is about 0.29, against 0.38 for the first volume, so this proves that the
    // adjust made while muted was kept. The one-shot cases expect it as well: an adjust posted
    // with kNoChannel has to reach a voice that was started with it.
    EXPECT_NEAR(Loudness(mixer), std::tanh(0.6f * 0.5f), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    cases, mixerMute,
    ::testing::Values(
        muteCase{"musicMuted", false, true, Kind::loop, Mixer::kMusicChannel, false},
        muteCase{"musicHeardWithSoundMuted", true, false, Kind::loop, Mixer::kMusicChannel, true},
        muteCase{"loopMuted", true, false, Kind::loop, 1, false},
        muteCase{"loopHeardWithMusicMuted", false, true, Kind::loop, 1, true},
        muteCase{"oneShotMuted", true, false, Kind::play, Mixer::kNoChannel, false},
        muteCase{"oneShotHeardWithMusicMuted", false, true, Kind::play, Mixer::kNoChannel, true}),
    [](const auto& info) { return std::string(info.param.name); });

// SDL's audio driver of that name while it lives.
class audioDriver {
  public:
    explicit audioDriver(const char* name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) before_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~audioDriver() {
        // before_ is empty when the variable was not set, and it is then removed again instead of
        // being left with a value.
        if (before_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", before_.c_str(), 1);
    }

  private:
    std::string before_;
};

TEST(audio, ADeviceOpenedInTheBackgroundGetsTheRequestsMadeWhileItOpened) {
    // Declared before the Audio, so the variable is set before the opening thread can read it and
    // is put back only after the Audio is gone.
    const audioDriver silentDevice("dummy");
    eng::Audio audio;
    eng::LogCapture log;
    audio.OpenInBackground();
    // Sounds can be added and loops requested while the device is still opening; the loop is held
    // until it is ready.
    audio.Add("test.hum", eng::SoundSamples(std::vector<float>(4410, 0.5f)));
    audio.Loop(eng::Audio::kMusicChannel, "test.hum");
    // As the frame loop does: the loop waits for the device, no request waits for it.
    for (int i = 0; i < 200 && !log.Contains("sound: device open"); ++i) {
        // Poll lets this thread take over the finished device and start what was held. The wait
        // gives up after 200 rounds of 10 ms, about two seconds.
        audio.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(audio.isOpen()) << "SDL's dummy driver always opens";
    // Positions in the log stand for order in time: the held loop's line must follow the line of
    // the device opening.
    const auto open = std::find(log.lines().begin(), log.lines().end(), "sound: device open");
    const auto loop = std::find(log.lines().begin(), log.lines().end(), "sound: loop 0 test.hum");
    EXPECT_LT(open, loop) << "the device was open for the first request";
    // The dummy device pulls the mix at real time: the loop is heard within its first blocks.
    for (int i = 0; i < 200 && audio.mixer().activeVoices() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(audio.mixer().activeVoices(), 1u);
    audio.Close();
    EXPECT_FALSE(audio.isOpen());
}

// Requests made before the device opened, and the loops that should be left of them. The sounds
// are null here and filled in by the test.
struct backlogCase {
    const char* name;
    std::vector<Mixer::Request> asked;
    // Channel, volume and pitch of each loop to start, in order.
    std::vector<std::array<float, 3>> started;
};

class soundBacklog : public ::testing::TestWithParam<backlogCase> {};

TEST_P(soundBacklog, KeepsTheLastLoopOfEachChannelAtItsLatestLevel) {
    static const eng::SoundSamples hum(std::vector<float>(100, 0.5f));
    eng::SoundBacklog backlog;
    // Taken by copy, as the test parameter is const and the sound pointer is set on it.
    for (Mixer::Request r : GetParam().asked) {
        if (r.kind == Kind::loop || r.kind == Kind::play) r.sound = &hum;
        // The backlog keeps the log line beside its request and hands both back, so a late start
        // is logged in the words of the original request. The channel in the text shows that the
        // two stay paired.
        backlog.Keep(r, "loop " + std::to_string(r.channel));
    }
    std::vector<std::array<float, 3>> started;
    for (const eng::SoundBacklog::Loop& l : backlog.Take()) {
        EXPECT_EQ(l.request.kind, Kind::loop);
        EXPECT_EQ(l.request.sound, &hum);
        EXPECT_EQ(l.line, "loop " + std::to_string(l.request.channel));
        started.push_back(
            {static_cast<float>(l.request.channel), l.request.volume, l.request.pitch});
    }
    // Compared as a list, so the order of the loops counts as well as their levels.
    EXPECT_EQ(started, GetParam().started);
    EXPECT_TRUE(backlog.Take().empty()) << "a loop starts once";
}

// A replaced loop moves to the end: channel 0 asked for again after channel 1 gives 1, then 0. A
// stop removes its own channel's loop and does nothing to a later one. Of several adjusts the last
// wins, 0.3 and 1.7 here, and an adjust for a channel with no loop, 2 here, starts nothing.
INSTANTIATE_TEST_SUITE_P(
    cases, soundBacklog,
    ::testing::Values(backlogCase{"aLoop", {{Kind::loop, nullptr, 0.5f, 1.f, 0}}, {{0, 0.5f, 1.f}}},
                      backlogCase{"oneShotsDropped",
                                  {{Kind::play, nullptr, 1.f, 1.f, Mixer::kNoChannel},
                                   {Kind::play, nullptr, 1.f, 1.f, 3}},
                                  {}},
                      backlogCase{"replacedLoop",
                                  {{Kind::loop, nullptr, 0.5f, 1.f, 0},
                                   {Kind::loop, nullptr, 0.4f, 1.f, 1},
                                   {Kind::loop, nullptr, 0.3f, 1.f, 0}},
                                  {{1, 0.4f, 1.f}, {0, 0.3f, 1.f}}},
                      backlogCase{"stoppedLoop",
                                  {{Kind::loop, nullptr, 0.5f, 1.f, 1},
                                   {Kind::loop, nullptr, 0.5f, 1.f, 2},
                                   {Kind::stop, nullptr, 0.f, 1.f, 1}},
                                  {{2, 0.5f, 1.f}}},
                      backlogCase{
                          "loopAfterStop",
                          {{Kind::stop, nullptr, 0.f, 1.f, 1}, {Kind::loop, nullptr, 0.5f, 1.f, 1}},
                          {{1, 0.5f, 1.f}}},
                      backlogCase{"adjustedLoop",
                                  {{Kind::loop, nullptr, 0.5f, 1.f, 1},
                                   {Kind::adjust, nullptr, 0.2f, 1.5f, 1},
                                   {Kind::adjust, nullptr, 0.3f, 1.7f, 1},
                                   {Kind::adjust, nullptr, 0.9f, 2.f, 2}},
                                  {{1, 0.3f, 1.7f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(audio, WithoutADeviceTheBackgroundOpeningEndsSilentAndSaysWhy) {
    // SDL finds no driver of this name, so the opening fails on any machine, with or without sound
    // hardware.
    const audioDriver noSuchDriver("no-such-driver");
    eng::Audio audio;
    eng::LogCapture log;
    audio.OpenInBackground();
    audio.Add("test.hum", eng::SoundSamples(std::vector<float>(4410, 0.5f)));
    // This sound was never added to this Audio, yet the request still reaches the event log.
    audio.Play("test.beep");
    audio.Loop(1, "test.hum");
    // There is no Poll loop here: once isOpen has answered, the opening must be over and its
    // warning logged, as the next line expects.
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(log.Contains("warning: no audio")) << "the reason is logged once the opening ends";
    EXPECT_FALSE(log.Contains("sound: loop 1 test.hum")) << "nothing plays";
    EXPECT_EQ(std::vector<std::string>(audio.events().begin(), audio.events().end()),
              (std::vector<std::string>{"play test.beep", "loop 1 test.hum"}));
    // No device pulls the mix, so it is rendered by hand; a loop wrongly passed on to the mixer
    // would show up as a voice.
    audio.mixer().Render(std::vector<float>(256).data(), 256);
    EXPECT_EQ(audio.mixer().activeVoices(), 0u) << "the loop asked for meanwhile never starts";
    audio.Close();
}

TEST(audio, TheSwitchesReachTheMixerWithoutADevice) {
    // An Audio of its own, so the switches of the shared one stay on for other tests. Both start
    // on, as the sound check after the first change shows.
    eng::Audio audio;
    ASSERT_FALSE(audio.isOpen());
    audio.SetMusicEnabled(false);
    EXPECT_FALSE(audio.musicEnabled());
    EXPECT_TRUE(audio.soundEnabled());
    EXPECT_TRUE(audio.mixer().musicMuted());
    // Both switches are now turned the other way round, which shows that each moves only its own
    // mute in the mixer.
    audio.SetSoundEnabled(false);
    audio.SetMusicEnabled(true);
    EXPECT_TRUE(audio.mixer().soundMuted());
    EXPECT_FALSE(audio.mixer().musicMuted());
}

}  // namespace
