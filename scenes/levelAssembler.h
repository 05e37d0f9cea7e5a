#pragma once
// Builds level scenes from their level files: one scene per entry of "LevelProgression",
// each laid out by "assets/levels/NAME.json" with the racer, vehicle and effect templates. A
// level is added by adding its file and its entry, without recompiling. A file that cannot
// be read sends the game back to the start-up scene with an error naming the file and field.
#include <functional>
#include <string>
#include <string_view>

#include "scenes/levelFile.h"

namespace eng {
class CoursePath;
}

namespace kestrel {

class levelAssembler {
  public:
    // Registers a scene for every level name of the progression list.
    static void RegisterAll();
    // The builder of the scene named levelName: the level, or the way back to "Loading".
    static void Build(const std::string& levelName);
    // Lays the level out in the active scene; the first levels of the progression (found by
    // levelName) also get the hints that teach what they bring.
    static void Assemble(const levelFile& level, const std::string& levelName = "");

    // Called at the end of every assembly when set: the tools above the content (the
    // autopilot) join a level this way, so the content never names them.
    static inline std::function<void(const levelFile& level, const eng::CoursePath& course)>
        onAssembled;
};

}  // namespace kestrel
