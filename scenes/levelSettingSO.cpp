/*
 * Reads the look of a level from JSON and finds a setting by its name. Unlike a level file, where
 * a bad value refuses the whole level, a number out of bounds here is reported and replaced, so
 * that the values stay usable. ProblemWith judges a name without loading anything, and Named uses
 * it before it loads, with the built-in defaults as its last resort.
 */
#include "scenes/levelSettingSO.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

namespace kestrel {

namespace {

// Generous bounds that keep a typo from filling the screen or the memory with scenery.
constexpr float kMaxPropHeight = 200.f;
// The smallest spacing sets the largest amount of scenery: at 2 m a 20000 m course has about 10000
// places along each side.
constexpr float kMinScenerySpacing = 2.f;
constexpr float kMinLampSpacing = 5.f;
constexpr float kMaxSpacing = 1000.f;
// Limits sceneryNear and sceneryFar as well as a kind's own awayFromRoad.
constexpr float kMaxSceneryDistance = 500.f;
constexpr float kMaxFogDistance = 5000.f;
constexpr float kMaxHillsHeight = 300.f;
constexpr float kMaxSunIntensity = 10.f;
constexpr size_t kMaxSceneryKinds = 32;

// A value outside its bounds is warned about and falls back to the default.
template <class T>
void Within(eng::JsonReader& r, std::string_view key, T& value, T low, T high, T fallback) {
    // T is deduced from the value, both bounds and the fallback, so they must share one type: 0.f
    // for a float, not 0.
    if (!r.InRange(key, value, low, high)) value = fallback;
}

}  // namespace

void levelSettingSO::sceneryKind::Read(eng::JsonReader& r) {
    // A fresh object carries the member initialisers, which serve as the fallbacks. They are not
    // the values of the conifer or broadleaf entries in the default scenery list.
    const sceneryKind defaults;
    r.Require("shape", form);
    r.Get("weight", weight);
    r.Get("minHeight", minHeight);
    r.Get("maxHeight", maxHeight);
    r.Get("stem", stem);
    r.Get("crown", crown);
    r.Get("tip", tip);
    r.Get("awayFromRoad", awayFromRoad);
    Within(r, "weight", weight, 0.f, 1000.f, defaults.weight);
    Within(r, "minHeight", minHeight, 0.1f, kMaxPropHeight, defaults.minHeight);
    Within(r, "maxHeight", maxHeight, 0.1f, kMaxPropHeight, defaults.maxHeight);
    Within(r, "awayFromRoad", awayFromRoad, 0.f, kMaxSceneryDistance, defaults.awayFromRoad);
    // Runs after the fallbacks, since these can cross the two. A minHeight of 10 with a maxHeight
    // of 500 first turns the latter into 7, and here it is raised to 10.
    if (minHeight > maxHeight) {
        r.Warn("minHeight", "is above maxHeight");
        maxHeight = minHeight;
    }
}

void levelSettingSO::lamps::Read(eng::JsonReader& r) {
    r.Get("spacing", spacing);
    r.Get("post", post);
    r.Get("light", light);
    r.Get("halo", halo);
    // 0 means no lamps and lies below the smallest spacing, so it skips the test. A spacing of 3
    // is reported and becomes 0, which leaves the course without lamps.
    if (spacing != 0.f) Within(r, "spacing", spacing, kMinLampSpacing, kMaxSpacing, 0.f);
}

// Colours and sun angles are taken as they are read; the bounds below cover distances, heights,
// the sun's strength and the number of scenery kinds.
void levelSettingSO::Read(eng::JsonReader& r) {
    const levelSettingSO defaults;
    r.Get("skyTop", skyTop);
    r.Get("skyHorizon", skyHorizon);
    r.Get("skyBottom", skyBottom);
    r.Get("ambientSky", ambientSky);
    r.Get("ambientGround", ambientGround);
    r.Get("fogColor", fogColor);
    r.Get("fogStart", fogStart);
    r.Get("fogEnd", fogEnd);
    r.Get("sunAngles", sunAngles);
    r.Get("sunColor", sunColor);
    r.Get("sunIntensity", sunIntensity);
    r.Get("land", land);
    r.Get("hillsLow", hillsLow);
    r.Get("hillsMid", hillsMid);
    r.Get("hillsHigh", hillsHigh);
    r.Get("hillsHeight", hillsHeight);
    r.Get("grass", grass);
    r.Get("clouds", clouds);
    r.Get("asphalt", asphalt);
    r.Get("kerb", kerb);
    r.Get("stripe", stripe);
    r.Get("waterBed", waterBed);
    r.Get("waterDeep", waterDeep);
    r.Get("waterShallow", waterShallow);
    r.Get("lavaBed", lavaBed);
    r.Get("lavaGlow", lavaGlow);
    r.Get("lavaCrust", lavaCrust);
    r.Get("lavaHeat", lavaHeat);
    r.Get("cliff", cliff);
    r.Get("scenerySpacing", scenerySpacing);
    r.Get("sceneryNear", sceneryNear);
    r.Get("sceneryFar", sceneryFar);
    r.GetEach("scenery", scenery);
    r.Get("lights", lights);

    Within(r, "fogStart", fogStart, 0.f, kMaxFogDistance, defaults.fogStart);
    Within(r, "fogEnd", fogEnd, 0.f, kMaxFogDistance, defaults.fogEnd);
    // Both ends are reset together, as changing one could leave them crossed. A fogStart of 250
    // with a fogEnd of 6000 becomes 250 and 190 above, then 40 and 190 here.
    if (fogStart >= fogEnd) {
        r.Warn("fogStart", "does not come before fogEnd");
        fogStart = defaults.fogStart;
        fogEnd = defaults.fogEnd;
    }
    Within(r, "sunIntensity", sunIntensity, 0.f, kMaxSunIntensity, defaults.sunIntensity);
    Within(r, "hillsHeight", hillsHeight, 0.f, kMaxHillsHeight, defaults.hillsHeight);
    Within(r, "scenerySpacing", scenerySpacing, kMinScenerySpacing, kMaxSpacing,
           defaults.scenerySpacing);
    Within(r, "sceneryNear", sceneryNear, 0.f, kMaxSceneryDistance, defaults.sceneryNear);
    Within(r, "sceneryFar", sceneryFar, 0.f, kMaxSceneryDistance, defaults.sceneryFar);
    // Equal distances pass and put the scenery at a single distance from the edge.
    if (sceneryNear > sceneryFar) {
        r.Warn("sceneryNear", "is beyond sceneryFar");
        sceneryNear = defaults.sceneryNear;
        sceneryFar = defaults.sceneryFar;
    }
    if (scenery.size() > kMaxSceneryKinds) {
        r.Warn("scenery", "has more than " + std::to_string(kMaxSceneryKinds) + " kinds");
        // Keeps the first 32 kinds in the file's order and drops the rest.
        scenery.resize(kMaxSceneryKinds);
    }
}

std::string levelSettingSO::AssetOf(std::string_view name) {
    return "settings/" + std::string(name);
}

std::string levelSettingSO::ProblemWith(std::string_view name) {
    // all_of is true for an empty range, so the empty name needs its own test. Dots, slashes and
    // capitals all fail, which keeps the name a single file name before it becomes part of a path.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    if (!plain) return "is not a plain lower-case name";
    // With an error code the lookup does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(eng::Assets::PathOf(AssetOf(name)), ignored))
        return "names no setting: there is no assets/" + AssetOf(name) + ".json";
    return "";
}

// The result is never null: a name that passes but whose file does not load falls through to the
// defaults as well.
std::shared_ptr<const levelSettingSO> levelSettingSO::Named(std::string_view name) {
    if (ProblemWith(name).empty())
        if (auto setting = eng::Assets::Load<levelSettingSO>(AssetOf(name))) return setting;
    // Built once, at the first fallback, and shared by later ones. It holds the member
    // initialisers, not the contents of a meadow file.
    static const auto meadow = std::make_shared<const levelSettingSO>();
    return meadow;
}

}  // namespace kestrel
