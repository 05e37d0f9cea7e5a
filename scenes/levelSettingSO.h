#pragma once
// The look of a level's setting, "assets/settings/NAME.json": its sky, air and sun, the colours
// of every kind of ground, and the plants, rocks and lamps beside the course. A setting changes
// how a level looks, never how it plays: grounds, lengths and every racer's rule come from the
// level file. The defaults are the meadow's.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"

namespace eng {
class JsonReader;
}

namespace kestrel {

struct levelSettingSO {
    // What a piece of scenery beside the course is built as.
    enum class shape {
        broadleaf,  // trunk and a round crown
        conifer,    // trunk and one cone
        pine,       // trunk and three stacked cones, white-tipped when `tip` is set
        cactus,     // a column with two raised arms
        boulder,    // a squat rock
        butte,      // a flat-topped rock column, a canyon's far wall
    };
    struct sceneryKind {
        shape form = shape::broadleaf;
        // Share of the places beside the course this kind takes, against the other kinds.
        float weight = 1.f;
        float minHeight = 3.f;
        float maxHeight = 7.f;
        // Trunk, column or rock.
        glm::vec4 stem{0.55f, 0.36f, 0.22f, 1.f};
        // Leaves, needles or a cactus' arms.
        glm::vec4 crown{0.25f, 0.68f, 0.3f, 1.f};
        // Snow on a pine's tiers; alpha 0: none.
        glm::vec4 tip{0.f};
        // Metres at the least between a piece's side and the road's edge: big pieces stand
        // back, so they never hide the course ahead in a bend.
        float awayFromRoad = 0.f;
        void Read(eng::JsonReader& r);
        bool operator==(const sceneryKind&) const = default;
    };
    // Lamp posts along both sides of the course, lit for an evening; spacing 0: none.
    struct lamps {
        float spacing = 0.f;
        glm::vec4 post{0.2f, 0.2f, 0.24f, 1.f};
        glm::vec4 light{1.f, 0.85f, 0.5f, 1.f};
        // The halo around each lamp, drawn additively.
        glm::vec4 halo{1.f, 0.7f, 0.3f, 0.25f};
        void Read(eng::JsonReader& r);
        bool operator==(const lamps&) const = default;
    };

    // Sky gradient and the air.
    glm::vec3 skyTop{0.22f, 0.55f, 0.95f};
    glm::vec3 skyHorizon{0.78f, 0.9f, 0.98f};
    glm::vec3 skyBottom{0.6f, 0.75f, 0.85f};
    glm::vec3 ambientSky{0.52f, 0.6f, 0.72f};
    glm::vec3 ambientGround{0.36f, 0.32f, 0.3f};
    glm::vec3 fogColor{0.78f, 0.9f, 0.98f};
    float fogStart = 40.f;
    float fogEnd = 190.f;
    // The sun: pitch (its height over the horizon) and heading in degrees, colour, strength.
    glm::vec3 sunAngles{50.f, -30.f, 0.f};
    glm::vec3 sunColor{1.f, 0.96f, 0.88f};
    float sunIntensity = 1.f;

    // The flat land around the course and the hills (coloured by height) beyond it.
    glm::vec4 land{0.47f, 0.8f, 0.34f, 1.f};
    glm::vec4 hillsLow{0.93f, 0.84f, 0.6f, 1.f};
    glm::vec4 hillsMid{0.45f, 0.78f, 0.32f, 1.f};
    glm::vec4 hillsHigh{0.55f, 0.5f, 0.46f, 1.f};
    float hillsHeight = 26.f;
    // Tufts of grass beside the course; alpha 0: none.
    glm::vec4 grass{0.5f, 0.82f, 0.32f, 1.f};
    // The cloud sheet's tint; its alpha is how thick the clouds look.
    glm::vec4 clouds{1.f, 1.f, 1.f, 0.35f};

    // The road.
    glm::vec4 asphalt{0.36f, 0.37f, 0.42f, 1.f};
    glm::vec4 kerb{0.95f, 0.95f, 0.92f, 1.f};
    glm::vec4 stripe{1.f, 0.86f, 0.3f, 1.f};
    // Water: the bed under it, its deep and shallow tints.
    glm::vec4 waterBed{0.93f, 0.82f, 0.58f, 1.f};
    glm::vec4 waterDeep{0.05f, 0.38f, 0.72f, 1.f};
    glm::vec4 waterShallow{0.25f, 0.85f, 0.95f, 1.f};
    // Lava: its rock bed, glow and crust, the heat haze over it.
    glm::vec4 lavaBed{0.2f, 0.18f, 0.18f, 1.f};
    glm::vec4 lavaGlow{1.f, 0.55f, 0.08f, 1.f};
    glm::vec4 lavaCrust{0.24f, 0.08f, 0.05f, 1.f};
    glm::vec4 lavaHeat{1.f, 0.32f, 0.05f, 0.14f};
    // A hole's cliff faces.
    glm::vec4 cliff{0.36f, 0.27f, 0.22f, 1.f};

    // Metres between two places for scenery along each side of the course.
    float scenerySpacing = 12.f;
    // Metres out from the course's edge between which scenery stands.
    float sceneryNear = 4.f;
    float sceneryFar = 18.f;
    std::vector<sceneryKind> scenery{
        {shape::conifer, 1.f, 3.f, 7.f, {0.55f, 0.36f, 0.22f, 1.f}, {0.16f, 0.52f, 0.32f, 1.f}},
        {shape::broadleaf, 1.f, 3.f, 7.f, {0.55f, 0.36f, 0.22f, 1.f}, {0.25f, 0.68f, 0.3f, 1.f}}};
    lamps lights;

    void Read(eng::JsonReader& r);
    bool operator==(const levelSettingSO&) const = default;

    // The name a level gives when it names none.
    static constexpr const char* kDefault = "meadow";
    // "settings/NAME", the asset name of a setting.
    static std::string AssetOf(std::string_view name);
    // Why `name` cannot name a setting (empty when it can): a plain lower-case name whose
    // file exists, so a level file never reaches outside the settings folder.
    static std::string ProblemWith(std::string_view name);
    // The setting named so, or the meadow's defaults when it cannot be read.
    static std::shared_ptr<const levelSettingSO> Named(std::string_view name);
};

}  // namespace kestrel

template <>
struct eng::EnumNames<kestrel::levelSettingSO::shape> {
    using shape = kestrel::levelSettingSO::shape;
    static constexpr std::pair<std::string_view, shape> kNames[] = {
        {"broadleaf", shape::broadleaf}, {"conifer", shape::conifer}, {"pine", shape::pine},
        {"cactus", shape::cactus},       {"boulder", shape::boulder}, {"butte", shape::butte}};
};
