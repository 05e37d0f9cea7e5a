#pragma once
// What the sound device should play once it has opened, from the requests made while it was
// opening: the last loop of each channel, at its latest volume and pitch, in the order the loops
// were started. A stop forgets its channel's loop. One-shots are not kept: the opening ends about
// a tenth of a second after the window shows, and a tap or a coin heard that late no longer
// matches what made it, while a loop (the music, the engine) is still wanted when it starts late.
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace eng {

class SoundBacklog {
  public:
    struct Loop {
        Mixer::Request request;
        std::string line;  // the request as the sound log writes it: "loop 0 music.menu"
    };

    // `line` is only kept with a loop.
    void Keep(const Mixer::Request& request, std::string line);
    // The loops to start, oldest first; the backlog is empty after it.
    std::vector<Loop> Take();

  private:
    std::vector<Loop> loops_;
};

}  // namespace eng
