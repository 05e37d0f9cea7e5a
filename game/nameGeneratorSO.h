#pragma once
// The bot name list ("nameGenerator").
#include <string>
#include <vector>

namespace eng {
class JsonReader;
}

namespace kestrel {

struct nameGeneratorSO {
    std::vector<std::string> names;

    // One of names, drawn uniformly with the game's random source; each call draws anew, so
    // two bots may get the same name. Empty (with a warning) when the list is empty.
    std::string GenerateName() const;

    void Read(eng::JsonReader& r);
};

}  // namespace kestrel
