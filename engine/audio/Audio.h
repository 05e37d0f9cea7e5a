#pragma once
// The app's sound: named sounds, one-shots and looping channels, mixed on SDL's audio thread.
// The default device opens only when a window run asks (Open); without it, or when it cannot
// open, everything plays into silence and nothing reaches the mixer's queue. Every request is
// also written to a bounded event log that tests read with no device, and while a device is
// open, to the engine log as "sound: play coin". The player may switch the music (channel
// kMusicChannel) and every other sound off and on at any time; what is off plays on unheard.
// Main thread only, except the device opening that OpenInBackground runs on its own thread.
#include <SDL.h>

#include <cstddef>
#include <deque>
#include <future>
#include <string>
#include <string_view>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBacklog.h"
#include "engine/audio/SoundSamples.h"

namespace eng {

class Audio {
  public:
    static constexpr size_t kLogLimit = 256;
    // The looping channel that carries the music; every other request is a sound.
    static constexpr int kMusicChannel = Mixer::kMusicChannel;

    static Audio& Get();

    // Opens the default output device; false (and silence) when there is none.
    bool Open();
    // Starts opening it on another thread and returns at once: finding out that there is no
    // device can take a tenth of a second, and no frame waits for it. Loops asked for meanwhile
    // start once it is open (see SoundBacklog); Open, Close and isOpen wait for the outcome.
    // Call it after the window opened.
    void OpenInBackground();
    // Takes over the device once the background opening is done, without waiting; the frame
    // loop calls it each frame, so the music asked for at start begins as soon as it can.
    void Poll() { Settle(false); }
    void Close();
    bool isOpen();

    // Keeps a sound under a name; a second Add of the name keeps the first.
    void Add(std::string name, SoundSamples samples);
    bool Has(std::string_view name) const;

    void Play(std::string_view name, float volume = 1.f, float pitch = 1.f);
    // Starts `name` looping on a channel, replacing what the channel played.
    void Loop(int channel, std::string_view name, float volume = 1.f);
    void Adjust(int channel, float volume, float pitch);
    void Stop(int channel);

    // Both start on.
    void SetSoundEnabled(bool enabled) { mixer_.SetSoundMuted(!enabled); }
    void SetMusicEnabled(bool enabled) { mixer_.SetMusicMuted(!enabled); }
    bool soundEnabled() const { return !mixer_.soundMuted(); }
    bool musicEnabled() const { return !mixer_.musicMuted(); }

    // The requests posted, oldest first: "play coin", "loop 0 music.race", "stop 0".
    const std::deque<std::string>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    Mixer& mixer() { return mixer_; }

  private:
    struct Sound {
        std::string name;
        SoundSamples samples;
    };

    // Takes over the device the background opening got, once it is done; or waits for it.
    void Settle(bool wait);
    struct OpenedDevice {
        SDL_AudioDeviceID device = 0;
        std::string problem;  // why there is none
    };
    // Any thread.
    static OpenedDevice OpenDevice(Audio* self);
    const Sound* Find(std::string_view name) const;
    // `line` is what the sound log writes for a loop started later, once the device opened.
    void Post(const Mixer::Request& request, std::string line = {});
    void Record(std::string line);
    static void Callback(void* self, Uint8* stream, int bytes);

    Mixer mixer_;
    // A deque never moves its elements, so a voice's samples stay put while sounds are added.
    std::deque<Sound> sounds_;
    std::deque<std::string> events_;
    SDL_AudioDeviceID device_ = 0;
    std::future<OpenedDevice> opening_;
    SoundBacklog backlog_;
};

}  // namespace eng
