#pragma once
// Mixes playing voices into mono float samples. The game thread posts requests into a small
// fixed queue under a mutex held only for a copy; Render, run by the audio callback, drains the
// queue and mixes without allocating. The sounds are owned by the caller and must outlive
// every voice that plays them. The music (the looping voice of kMusicChannel) and every other
// voice can each be muted at any time from any thread: muted voices play on at no volume, so
// unmuting brings them back where they would be.
// Loops fade in and out over kFadeFrames (a loop cut or started mid-wave would click); a new
// loop on a busy channel fades the old one out under it.
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

#include "engine/audio/SoundSamples.h"

namespace eng {

class Mixer {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr size_t kVoices = 24;
    static constexpr size_t kQueue = 64;
    // No channel: a one-shot voice. A channel holds at most one looping voice (music, engine).
    static constexpr int kNoChannel = -1;
    // The channel that carries the music.
    static constexpr int kMusicChannel = 0;
    static constexpr size_t kFadeFrames = kSampleRate / 100;

    struct Request {
        enum class Kind { play, loop, adjust, stop } kind = Kind::play;
        const SoundSamples* sound = nullptr;
        float volume = 1.f;
        float pitch = 1.f;  // playback speed: 2 is an octave up
        int channel = kNoChannel;
    };

    // False when the queue is full: the request is dropped, the frame never waits.
    bool Post(const Request& request);
    // Adds `frames` samples of the mix to `out` after clearing it; output stays in [-1, 1].
    void Render(float* out, size_t frames);
    // Voices sounding after the last Render.
    size_t activeVoices() const;

    // Both start unmuted; a change is heard from the next Render.
    void SetMusicMuted(bool muted) { musicMuted_ = muted; }
    void SetSoundMuted(bool muted) { soundMuted_ = muted; }
    bool musicMuted() const { return musicMuted_; }
    bool soundMuted() const { return soundMuted_; }

  private:
    struct Voice {
        const int16_t* samples = nullptr;
        size_t length = 0;
        float unit = 0.f;  // of the samples
        double position = 0.0;
        float volume = 1.f;
        float pitch = 1.f;
        float fade = 1.f;  // gain of the fade in or out, 0 to 1
        float fadeStep = 0.f;
        int channel = kNoChannel;
        bool loop = false;
        bool music = false;  // kept while fading out, when the voice has left its channel
    };

    void Apply(const Request& request);
    // Fades out the loop of a channel, which leaves the channel at once.
    void Release(int channel);
    Voice* FreeVoice();

    mutable std::mutex queueMutex_;
    std::array<Request, kQueue> queue_{};
    size_t queued_ = 0;
    std::array<Voice, kVoices> voices_{};
    std::atomic<bool> musicMuted_{false};
    std::atomic<bool> soundMuted_{false};
};

}  // namespace eng
