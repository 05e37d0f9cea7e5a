#include "services/soundManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "game/gameManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {

using eng::Synth;
using Wave = Synth::Wave;

constexpr std::array kNames = {"light",      "go",  "mode", "coin", "jump",
                               "multiplier", "win", "lose", "tap"};
constexpr const char* kMenuMusic = "music.menu";
constexpr const char* kRaceMusic = "music.race";
constexpr const char* kEngine = "engine";

// Semitones above A3 (220 Hz).
float Note(int semitones) { return 220.f * std::pow(2.f, static_cast<float>(semitones) / 12.f); }

// Notes one after another, each `step` seconds long, a rest where the semitone is 99.
std::vector<float> Melody(Wave wave, const std::vector<int>& notes, float step, float volume) {
    std::vector<float> out;
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i] == 99) continue;
        const float hz = Note(notes[i]);
        Synth::Overlay(out, Synth::Tone(wave, hz, hz, step * 0.9f, volume, {0.01f, step * 0.4f}),
                       step * static_cast<float>(i));
    }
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
    Synth::Overlay(music, Melody(Wave::sine, {-12, 99, -7, 99, -5, 99, -12, 99}, 0.75f, 0.3f), 0.f);
    return music;
}

std::vector<float> RaceMusic() {
    std::vector<float> music =
        Melody(Wave::square, {12, 99, 15, 12, 17, 99, 15, 12, 19, 17, 15, 12, 10, 12, 15, 99},
               0.125f, 0.12f);
    Synth::Overlay(music, Melody(Wave::saw, {-12, -12, 99, -12, -9, -9, 99, -9}, 0.25f, 0.2f), 0.f);
    for (int beat = 0; beat < 8; ++beat)  // a hi-hat on every beat
        Synth::Overlay(music, Synth::Noise(0.05f, 6000.f, 0.2f, {0.001f, 0.04f}, beat + 1),
                       0.25f * static_cast<float>(beat));
    return music;
}

void MakeSounds() {
    eng::Audio& audio = eng::Audio::Get();
    if (audio.Has(kEngine)) return;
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
    };
    for (size_t i = 0; i < kNames.size(); ++i) audio.Add(kNames[i], cues[i]);
    audio.Add(kMenuMusic, MenuMusic());
    audio.Add(kRaceMusic, RaceMusic());
    // Eleven whole cycles of 55 Hz, so the loop joins without a click.
    audio.Add(kEngine, Synth::Tone(Wave::saw, 55.f, 55.f, 0.2f, 0.25f, {0.f, 0.f}));
}

}  // namespace

std::string_view soundManager::Name(Cue cue) { return kNames[static_cast<size_t>(cue)]; }

void soundManager::Play(Cue cue, float pitch) {
    MakeSounds();
    eng::Audio::Get().Play(Name(cue), 1.f, pitch);
}

void soundManager::Awake() {
    Instance = this;
    MakeSounds();
}

void soundManager::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    eng::Audio::Get().Stop(kEngineChannel);
}

void soundManager::Start() {
    eng::Audio::Get().Loop(kMusicChannel, kMenuMusic, 0.5f);
    if (uiManager::Instance)
        uiManager::Instance->OnPressStart.Subscribe(this, &soundManager::PlayGo);
    if (gameManager* game = gameManager::Instance) {
        game->OnStartPlayGame.Subscribe(this, &soundManager::StartRace);
        game->OnStopPlayGame.Subscribe(this, &soundManager::StopRace);
    }
}

void soundManager::PlayGo() { Play(Cue::go); }

void soundManager::StartRace() {
    eng::Audio::Get().Loop(kMusicChannel, kRaceMusic, 0.4f);
    eng::Audio::Get().Loop(kEngineChannel, kEngine, 0.f);
    engineOn_ = true;
}

void soundManager::StopRace() {
    // The win and lose pages are pages too: their music under the end sound.
    eng::Audio::Get().Loop(kMusicChannel, kMenuMusic, 0.5f);
    eng::Audio::Get().Stop(kEngineChannel);
    engineOn_ = false;
}

void soundManager::Update() {
    if (!engineOn_) return;
    const gameManager* game = gameManager::Instance;
    const hero* racer = game ? game->_hero.get() : nullptr;
    const movementContainer* move = racer ? racer->_movementContainer.get() : nullptr;
    const bool onBike = move && racer->myHeroState.myState == gameplayManager::HeroLevelState::bike;
    // Idle at half pitch, two octaves above it at full speed.
    const float pitch = onBike ? std::clamp(0.5f + move->curSpeed / 15.f, 0.5f, 2.f) : 1.f;
    eng::Audio::Get().Adjust(kEngineChannel, onBike ? 0.3f : 0.f, pitch);
}

}  // namespace kestrel
