#include "engine/audio/Audio.h"

#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Background.h"

namespace eng {

Audio& Audio::Get() {
    static Audio audio;
    return audio;
}

Audio::OpenedDevice Audio::OpenDevice(Audio* self) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {0, std::string("no audio: ") + SDL_GetError()};
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &Audio::Callback;
    want.userdata = self;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device) return {device, {}};
    OpenedDevice none{0, std::string("no audio device: ") + SDL_GetError()};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return none;
}

bool Audio::Open() {
    OpenInBackground();
    Settle(true);
    return device_ != 0;
}

void Audio::OpenInBackground() {
    if (device_ || opening_.valid()) return;
    opening_ = Background::Start([this] {
        OpenedDevice opened = OpenDevice(this);
#ifndef __EMSCRIPTEN__
        // SDL keeps per-thread data (its error text) that only threads it made free themselves.
        SDL_TLSCleanup();
#endif
        return opened;
    });
}

void Audio::Settle(bool wait) {
    if (!opening_.valid()) return;
    // The browser build's opening is deferred: not ready until it runs, here.
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    const OpenedDevice opened = opening_.get();
    const std::vector<SoundBacklog::Loop> loops = backlog_.Take();
    if (!opened.device) {
        LogWarning(opened.problem);
        return;
    }
    device_ = opened.device;
    SDL_PauseAudioDevice(device_, 0);
    // The start of the output: a recording of it lines up with the sound lines after this.
    Log("sound: device open");
    for (const SoundBacklog::Loop& loop : loops) {
        Log("sound: " + loop.line);
        mixer_.Post(loop.request);
    }
}

bool Audio::isOpen() {
    Settle(true);
    return device_ != 0;
}

void Audio::Close() {
    Settle(true);
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void Audio::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<Audio*>(self)->mixer_.Render(reinterpret_cast<float*>(stream),
                                             static_cast<size_t>(bytes) / sizeof(float));
}

void Audio::Add(std::string name, SoundSamples samples) {
    if (Has(name)) return;
    sounds_.push_back({std::move(name), std::move(samples)});
}

bool Audio::Has(std::string_view name) const { return Find(name) != nullptr; }

const Audio::Sound* Audio::Find(std::string_view name) const {
    for (const Sound& s : sounds_)
        if (s.name == name) return &s;
    return nullptr;
}

void Audio::Play(std::string_view name, float volume, float pitch) {
    Record("play " + std::string(name));
    if (const Sound* s = Find(name))
        Post({Mixer::Request::Kind::play, &s->samples, volume, pitch, Mixer::kNoChannel});
}

void Audio::Loop(int channel, std::string_view name, float volume) {
    const std::string line = "loop " + std::to_string(channel) + " " + std::string(name);
    Record(line);
    if (const Sound* s = Find(name))
        Post({Mixer::Request::Kind::loop, &s->samples, volume, 1.f, channel}, line);
}

void Audio::Adjust(int channel, float volume, float pitch) {
    // Not logged: the engine's pitch follows the speed every frame.
    Post({Mixer::Request::Kind::adjust, nullptr, volume, pitch, channel});
}

void Audio::Stop(int channel) {
    Record("stop " + std::to_string(channel));
    Post({Mixer::Request::Kind::stop, nullptr, 0.f, 1.f, channel});
}

void Audio::Post(const Mixer::Request& request, std::string line) {
    Settle(false);
    // Nothing would drain the queue without a device: it would fill and drop for good.
    if (device_)
        mixer_.Post(request);
    else if (opening_.valid())
        backlog_.Keep(request, std::move(line));
}

void Audio::Record(std::string line) {
    Settle(false);
    // What a window run played, in its log file; headless runs and tests read the event log.
    if (device_) Log("sound: " + line);
    if (events_.size() == kLogLimit) events_.pop_front();
    events_.push_back(std::move(line));
}

}  // namespace eng
