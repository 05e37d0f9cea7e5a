/*
 * Synthesizes the game's sounds in code and plays them as cues, music and two loops that follow
 * the player. Synthesize makes the whole named set, either in the background after
 * PrepareInBackground or on the spot in MakeSounds, which hands it to the audio engine; from then
 * on sounds are found by name. The component changes music on race events, while Update works out
 * each frame which engine and ambience loops are wanted and SetLoop acts only on a change.
 */
#include "services/soundManager.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSamples.h"
#include "engine/audio/Synth.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/platform/Background.h"
#include "engine/ui/Selectable.h"
#include "game/gameManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {

using eng::Synth;
using Wave = Synth::Wave;

using Mode = gameplayManager::HeroLevelState;
using Env = gameplayManager::EnvLevelState;

// Name indexes this list by the Cue value, and Synthesize pairs it with its cues by position. A
// new cue needs the same place in all three.
constexpr std::array kNames = {"light", "go",   "mode", "coin", "jump",     "multiplier",
                               "win",   "lose", "tap",  "rock", "finishTap"};
constexpr const char* kMenuMusic = "music.menu";
constexpr const char* kRaceMusic = "music.race";
constexpr const char* kEngine = "engine";
constexpr const char* kSurf = "water.surf";
constexpr const char* kSwim = "water.swim";
constexpr const char* kWind = "wind";
constexpr const char* kLava = "lava";

constexpr float kEngineVolume = 0.3f;
constexpr float kAmbienceVolume = 0.5f;
// The engine's pitch from standing to the fastest bike of the races (11.5 m/s on the speed
// zones; most of a ride is 7-10 m/s): an octave of hum around 100 Hz, never a whine.
constexpr float kIdlePitch = 0.7f;
constexpr float kTopPitch = 1.4f;
// Just above the fastest ride, so the pitch still has room to rise at 11.5 m/s.
constexpr float kTopSpeed = 12.f;

// Semitones above A3 (220 Hz).
float Note(int semitones) { return 220.f * std::pow(2.f, static_cast<float>(semitones) / 12.f); }

// Notes one after another, each `step` seconds long, a rest where the semitone is 99.
std::vector<float> Melody(Wave wave, const std::vector<int>& notes, float step, float volume) {
    std::vector<float> out;
    for (size_t i = 0; i < notes.size(); ++i) {
        // A rest needs no samples: later notes are placed by index, so the gap stays.
        if (notes[i] == 99) continue;
        const float hz = Note(notes[i]);
        // The tone fills nine tenths of its step, 0.225 s of 0.25 s, so repeated notes are heard
        // apart.
        Synth::Overlay(out, Synth::Tone(wave, hz, hz, step * 0.9f, volume, {0.01f, step * 0.4f}),
                       step * static_cast<float>(i));
    }
    // Brings the result to the exact length of all steps, including a rest at the end. Without it
    // a loop would restart early and lose the beat.
    out.resize(
        static_cast<size_t>(step * static_cast<float>(notes.size()) * eng::Mixer::kSampleRate),
        0.f);
    return out;
}

std::vector<float> Arpeggio(std::initializer_list<int> notes, float step, float volume) {
    return Melody(Wave::square, notes, step, volume);
}

std::vector<float> MenuMusic() {
    std::vector<float> music = Melody(Wave::triangle, {0, 4,  7,  12, 7,  4,  5, 9, 12, 17, 12, 9,
                                                       7, 11, 14, 19, 14, 11, 4, 7, 12, 16, 12, 7},
                                      0.25f, 0.25f);
    // The bass matches the tune's length: 24 notes of 0.25 s and 8 of 0.75 s both make 6 s.
    Synth::Overlay(music, Melody(Wave::sine, {-12, 99, -7, 99, -5, 99, -12, 99}, 0.75f, 0.3f), 0.f);
    return music;
}

std::vector<float> RaceMusic() {
    std::vector<float> music =
        Melody(Wave::square, {12, 99, 15, 12, 17, 99, 15, 12, 19, 17, 15, 12, 10, 12, 15, 99},
               0.125f, 0.12f);
    // Tune, bass and hi-hat share a 2 s loop: 16 steps of 0.125 s, and 8 each of 0.25 s.
    Synth::Overlay(music, Melody(Wave::saw, {-12, -12, 99, -12, -9, -9, 99, -9}, 0.25f, 0.2f), 0.f);
    for (int beat = 0; beat < 8; ++beat)  // a hi-hat on every beat
        Synth::Overlay(music, Synth::Noise(0.05f, 6000.f, 0.2f, {0.001f, 0.04f}, beat + 1),
                       0.25f * static_cast<float>(beat));
    return music;
}

// Noise of one colour rising and falling `swells` times over its length: whole swells, so a
// loop of it keeps its rhythm across the seam.
std::vector<float> Swelling(float seconds, float cutoffHz, float volume, int swells,
                            uint32_t seed) {
    // A steady bed at half volume without fades, so the sound never drops to silence between
    // swells.
    std::vector<float> out = Synth::Noise(seconds, cutoffHz, volume * 0.5f, {0.f, 0.f}, seed);
    // Each swell rises for half its time and falls for the other half: 3 s with 3 swells gives 0.5
    // s up and 0.5 s down.
    const float each = seconds / static_cast<float>(swells);
    for (int i = 0; i < swells; ++i)
        Synth::Overlay(out,
                       Synth::Noise(each, cutoffHz, volume, {each / 2, each / 2},
                                    seed + 1 + static_cast<uint32_t>(i)),
                       each * static_cast<float>(i));
    out.resize(static_cast<size_t>(seconds * eng::Mixer::kSampleRate));
    return out;
}

// Arm strokes: a splash every `stroke` seconds over a low wash.
std::vector<float> Strokes(float seconds, float stroke) {
    std::vector<float> out = Synth::Noise(seconds, 500.f, 0.15f, {0.f, 0.f}, 7);
    // The small tolerance keeps the last stroke when float sums land slightly over the end. For
    // 1.2 s and a stroke of 0.6 s, splashes start at 0 and 0.6.
    for (float at = 0.f; at + stroke <= seconds + 1e-3f; at += stroke)
        Synth::Overlay(out, Synth::Noise(stroke * 0.6f, 1800.f, 0.6f, {0.03f, stroke * 0.45f}, 8),
                       at);
    out.resize(static_cast<size_t>(seconds * eng::Mixer::kSampleRate));
    return out;
}

// A bright hiss with pops scattered through it.
std::vector<float> Sizzle(float seconds) {
    std::vector<float> out = Synth::Noise(seconds, 7000.f, 0.25f, {0.f, 0.f}, 11);
    // Times within a sizzle of 1.6 s, scaled below to the length asked for. The uneven gaps keep
    // the pops from sounding like a beat.
    constexpr std::array kPops = {0.07f, 0.31f, 0.38f, 0.62f, 0.9f, 1.13f, 1.27f, 1.52f};
    for (size_t i = 0; i < kPops.size(); ++i)
        Synth::Overlay(
            out, Synth::Noise(0.02f, 3000.f, 0.9f, {0.001f, 0.015f}, static_cast<uint32_t>(20 + i)),
            kPops[i] * seconds / 1.6f);
    out.resize(static_cast<size_t>(seconds * eng::Mixer::kSampleRate));
    return out;
}

std::vector<float> RockHit() {
    // Filtered noise gives the impact, and a tone sliding from 110 to 45 Hz gives it weight.
    std::vector<float> thud = Synth::Noise(0.25f, 450.f, 0.9f, {0.002f, 0.2f}, 3);
    Synth::Overlay(thud, Synth::Tone(Wave::sine, 110.f, 45.f, 0.2f, 0.5f, {0.002f, 0.15f}), 0.f);
    return thud;
}

using Sounds = std::vector<std::pair<std::string, eng::SoundSamples>>;

// Every sound of the game, by name: pure work, safe on any thread.
Sounds Synthesize() {
    Sounds sounds;
    // In the order of kNames. One entry too many does not compile, but one too few does and leaves
    // the last cue empty.
    const std::array<std::vector<float>, kNames.size()> cues = {
        Synth::Tone(Wave::square, Note(12), Note(12), 0.15f, 0.3f),
        Synth::Tone(Wave::square, Note(24), Note(24), 0.4f, 0.3f, {0.005f, 0.2f}),
        [] {
            std::vector<float> whoosh = Synth::Noise(0.3f, 1500.f, 0.5f, {0.1f, 0.15f});
            Synth::Overlay(whoosh, Synth::Tone(Wave::sine, Note(0), Note(12), 0.25f, 0.3f), 0.f);
            return whoosh;
        }(),
        Arpeggio({24, 31}, 0.06f, 0.25f),
        Synth::Tone(Wave::triangle, Note(-5), Note(19), 0.35f, 0.4f, {0.01f, 0.1f}),
        Arpeggio({19, 24}, 0.05f, 0.25f),
        Arpeggio({12, 16, 19, 24, 28, 31}, 0.1f, 0.25f),
        Arpeggio({7, 6, 5, 4}, 0.2f, 0.25f),
        Synth::Noise(0.03f, 3000.f, 0.6f, {0.001f, 0.02f}),
        RockHit(),
        Synth::Tone(Wave::triangle, Note(31), Note(36), 0.07f, 0.3f, {0.002f, 0.05f}),
    };
    for (size_t i = 0; i < kNames.size(); ++i) sounds.emplace_back(kNames[i], cues[i]);
    sounds.emplace_back(kMenuMusic, MenuMusic());
    sounds.emplace_back(kRaceMusic, RaceMusic());
    // Whole cycles of 80 Hz and its lower octave in 0.2 s, so the loop joins without a click.
    std::vector<float> engine = Synth::Tone(Wave::saw, 80.f, 80.f, 0.2f, 0.2f, {0.f, 0.f});
    Synth::Overlay(engine, Synth::Tone(Wave::square, 40.f, 40.f, 0.2f, 0.08f, {0.f, 0.f}), 0.f);
    sounds.emplace_back(kEngine, std::move(engine));
    sounds.emplace_back(kSurf, Swelling(2.f, 2500.f, 0.5f, 2, 31));
    sounds.emplace_back(kSwim, Strokes(1.2f, 0.6f));
    sounds.emplace_back(kWind, Swelling(3.f, 500.f, 1.6f, 3, 41));
    sounds.emplace_back(kLava, Sizzle(1.6f));
    return sounds;
}

// The future is valid from the start of background work until MakeSounds takes the result, which
// shows whether a set is on its way.
std::future<Sounds>& Preparing() {
    static std::future<Sounds> sounds;
    return sounds;
}

bool& Heard() {
    static bool heard = true;
    return heard;
}

void MakeSounds() {
    eng::Audio& audio = eng::Audio::Get();
    // The engine sound stands for the whole set, since all sounds are added together. This makes
    // repeated calls cheap.
    if (!Heard() || audio.Has(kEngine)) return;
    // get() waits for background work that is still running and leaves the future invalid. With
    // none started, the caller does the whole synthesis here.
    Sounds sounds = Preparing().valid() ? Preparing().get() : Synthesize();
    for (auto& [name, samples] : sounds) audio.Add(std::move(name), std::move(samples));
}

// The player's loop for the mode and ground, or none.
std::string_view AmbienceFor(const hero& racer) {
    const Mode mode = racer.myHeroState.myState;
    // Tested before the ground, so a plane above water or lava hears wind.
    if (mode == Mode::plane) return kWind;
    switch (racer.myLevelState.myState) {
        case Env::water:
            // A bike still in the water for a frame after its switch stays quiet.
            return mode == Mode::surf ? kSurf : mode == Mode::swim ? kSwim : std::string_view();
        case Env::lava:
            return kLava;
        default:
            return {};
    }
}

}  // namespace

std::string_view soundManager::Name(Cue cue) { return kNames[static_cast<size_t>(cue)]; }

void soundManager::SetHeard(bool heard) { Heard() = heard; }

void soundManager::PrepareInBackground() {
    // Starts nothing when sound is off, a set is already being prepared, or the engine has its
    // sounds.
    if (Heard() && !Preparing().valid() && !eng::Audio::Get().Has(kEngine))
        Preparing() = eng::Background::Start(Synthesize);
}

void soundManager::Play(Cue cue, float pitch, float volume) {
    // A cue can be asked for before any component has woken, so the sounds are made here if
    // needed.
    MakeSounds();
    eng::Audio::Get().Play(Name(cue), volume, pitch);
}

// Pitch rises evenly with speed: 6 m/s is half of kTopSpeed, giving 0.7 + 0.5 * 0.7 = 1.05.
float soundManager::EnginePitch(float speed) {
    return eng::math::Lerp(kIdlePitch, kTopPitch, eng::math::InverseLerp(0.f, kTopSpeed, speed));
}

void soundManager::Awake() {
    // The newest component takes over without removing an older one.
    Instance = this;
    MakeSounds();
}

void soundManager::OnDestroy() {
    // Done before the instance check because each started component subscribes for itself, and
    // this static event outlives them.
    eng::Selectable::onAnyClick.Unsubscribe(this, &soundManager::PlayTap);
    // A component that has been replaced leaves the channels alone, as its successor may be using
    // them.
    if (Instance != this) return;
    Instance = nullptr;
    SetLoop(kEngineChannel, engineLoop_, {}, 0.f);
    SetLoop(kAmbienceChannel, ambienceLoop_, {}, 0.f);
}

void soundManager::Start() {
    eng::Audio::Get().Loop(kMusicChannel, kMenuMusic, 0.5f);
    eng::Selectable::onAnyClick.Subscribe(this, &soundManager::PlayTap);
    // Either manager may be absent; menu music and taps work without them.
    if (uiManager::Instance)
        uiManager::Instance->OnPressStart.Subscribe(this, &soundManager::PlayGo);
    if (gameManager* game = gameManager::Instance) {
        game->OnStartPlayGame.Subscribe(this, &soundManager::StartRace);
        game->OnStopPlayGame.Subscribe(this, &soundManager::StopRace);
    }
}

void soundManager::PlayGo() { Play(Cue::go); }

void soundManager::PlayTap() { Play(Cue::tap); }

void soundManager::StartRace() {
    eng::Audio::Get().Loop(kMusicChannel, kRaceMusic, 0.4f);
    racing_ = true;
}

void soundManager::StopRace() {
    // The win and lose pages are pages too: their music under the end sound.
    eng::Audio::Get().Loop(kMusicChannel, kMenuMusic, 0.5f);
    // Cleared so that the next Update does not start the loops stopped below again.
    racing_ = false;
    SetLoop(kEngineChannel, engineLoop_, {}, 0.f);
    SetLoop(kAmbienceChannel, ambienceLoop_, {}, 0.f);
}

void soundManager::SetLoop(int channel, std::string_view& playing, std::string_view wanted,
                           float volume) {
    // Lets Update call this every frame without restarting a loop. A new volume for the same sound
    // is therefore ignored here and has to go through Adjust.
    if (wanted == playing) return;
    if (wanted.empty())
        eng::Audio::Get().Stop(channel);
    else
        eng::Audio::Get().Loop(channel, wanted, volume);
    // Only the view is stored, so names passed in must outlive the loop; the constants above do.
    playing = wanted;
}

void soundManager::Update() {
    const gameManager* game = gameManager::Instance;
    // A missing game, hero or movement container ends as a null move, which counts as not riding
    // and silences both loops.
    const hero* racer = game ? game->_hero.get() : nullptr;
    const movementContainer* move = racer ? racer->_movementContainer.get() : nullptr;
    // The final run still rides the bike; the final jump has thrown it away.
    const bool riding =
        racing_ && move && eng::Time::timeScale > 0.f &&
        (racer->myState == hero::State::move || racer->myState == hero::State::final);
    const bool onBike = riding && racer->myHeroState.myState == Mode::bike;
    // The loop is started before Adjust touches its channel. A pause has a time scale of 0, so it
    // stops the engine, and resuming starts it again.
    SetLoop(kEngineChannel, engineLoop_, onBike ? kEngine : std::string_view(), kEngineVolume);
    if (onBike)
        eng::Audio::Get().Adjust(kEngineChannel, kEngineVolume, EnginePitch(move->curSpeed));
    // Narrower than riding: the final run keeps its engine but loses the ambience.
    const bool moving = riding && racer->myState == hero::State::move;
    SetLoop(kAmbienceChannel, ambienceLoop_, moving ? AmbienceFor(*racer) : std::string_view(),
            kAmbienceVolume);
}

}  // namespace kestrel
