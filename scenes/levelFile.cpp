/*
 * Turns a level's JSON into a levelFile, or into a reason why it cannot be used. Load fetches the
 * text and hands it to FromJson, which lets Read fill a level that starts from its member
 * defaults. The nested Read methods test values on their own, while Check compares values with
 * each other and with the course's measured length. All of them report to one JsonReader, and a
 * single report is enough to refuse the level. GroundAt answers questions about a level once
 * loaded and relies on the order of stretches that Check enforces.
 */
#include "scenes/levelFile.h"

#include "engine/assets/Assets.h"
#include "engine/path/Spline.h"
#include "game/gameplaySettingsSO.h"

namespace kestrel {

namespace {

// Kinds and switch types are counted from 0, so 3 is the highest value accepted for either. An
// enum that grows needs its count raised here, or its new value is refused.
constexpr int kGroundKinds = 4;
constexpr int kBotCount = 2;
constexpr int kSwitchTypes = 4;

// Generous bounds, far past any designed level, that keep a typo from costing minutes of race
// or all the memory in scenery placement.
constexpr size_t kMaxCoursePoints = 1000;
constexpr float kMaxCoordinate = 1e5f;
// Limits a ground's start while it is read, before the real length is known, and later the
// measured course itself.
constexpr float kMaxCourseLength = 20000.f;
constexpr size_t kMaxGrounds = 1000;
// The limit holds for each of the four lists by itself, so a level may carry up to 8000 props.
constexpr size_t kMaxProps = 2000;  // coins, speed zones, rock warnings, rocks, each
constexpr size_t kMaxMultipliers = 100;
constexpr float kMaxLane = 50.f;
// A bot's speeds stay within these multiples of its mode assets'.
constexpr float kMinBotSpeedFactor = 0.5f;
constexpr float kMaxBotSpeedFactor = 1.5f;
constexpr float kMaxWaterHeight = 100.f;
constexpr int32_t kMaxCoinValue = 100000;
constexpr int32_t kMaxMultiplier = 1000000;
constexpr float kMaxSpeed = 200.f;
constexpr float kMaxSeconds = 3600.f;
// Also the limit for a speed zone's speedChangeTime and a bot's flyTime, so changing it moves
// those as well.
constexpr float kMaxBotDelay = 60.f;
constexpr float kMaxFinishLength = 100.f;
constexpr int32_t kMaxBlocks = 50;  // columns and rows of the finish wall
constexpr float kMinTimeScale = 0.1f;
constexpr float kMaxTimeScale = 4.f;

// Reports a list that is too long and returns false, so that the caller can stop before it walks
// the entries.
template <class List>
bool AtMost(eng::JsonReader& r, std::string_view key, const List& list, size_t most) {
    if (list.size() <= most) return true;
    r.Warn(key,
           "has " + std::to_string(list.size()) + " entries, more than " + std::to_string(most));
    return false;
}

}  // namespace

void levelFile::ground::Read(eng::JsonReader& r) {
    r.Require("kind", kind);
    r.Require("start", start);
    r.Get("waterHeight", waterHeight);
    // Compared as a number, so that a value outside the enum's kinds, such as 4, is caught.
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kGroundKinds) r.Warn("kind", "is not a kind of ground (0 to 3)");
    r.InRange("start", start, 0.f, kMaxCourseLength);
    r.InRange("waterHeight", waterHeight, -kMaxWaterHeight, kMaxWaterHeight);
}

void levelFile::coin::Read(eng::JsonReader& r) {
    r.Require("at", at);
    r.Get("lane", lane);
    r.Get("money", money);
    // A value of -5 fails both this test and the range below. This one reports first, and FromJson
    // passes on the earliest problem.
    if (money < 0) r.Warn("money", "is negative");
    r.InRange("money", money, 0, kMaxCoinValue);
    r.InRange("lane", lane, -kMaxLane, kMaxLane);
}

// The position is not tested here, since its upper limit is the course's length, which Check
// measures later. The same holds for coins and marks.
void levelFile::speedZone::Read(eng::JsonReader& r) {
    r.Require("at", at);
    r.Require("targetSpeed", targetSpeed);
    r.Get("acceleration", acceleration);
    r.Get("deadTime", deadTime);
    r.Get("speedChangeTime", speedChangeTime);
    // A zone that stops the bike or turns it round would hold the race for ever.
    r.AboveZero("targetSpeed", targetSpeed, kMaxSpeed);
    r.AboveZero("acceleration", acceleration, kMaxSpeed);
    // Unlike the speed and the acceleration, both times may be 0.
    r.InRange("deadTime", deadTime, 0.f, kMaxSeconds);
    r.InRange("speedChangeTime", speedChangeTime, 0.f, kMaxBotDelay);
}

void levelFile::mark::Read(eng::JsonReader& r) {
    r.Require("at", at);
    r.Get("lane", lane);
    r.InRange("lane", lane, -kMaxLane, kMaxLane);
}

void levelFile::finishLayout::Read(eng::JsonReader& r) {
    r.Require("multipliers", multipliers);
    r.Get("cubeLength", cubeLength);
    r.Get("gap", gap);
    r.Get("blockColumns", blockColumns);
    r.Get("blockRows", blockRows);
    if (multipliers.empty()) r.Warn("multipliers", "is empty");
    AtMost(r, "multipliers", multipliers, kMaxMultipliers);
    // Stops at the first bad entry, so a list full of them gives one report and not a hundred.
    for (size_t i = 0; i < multipliers.size(); ++i)
        if (!r.InRange("multipliers[" + std::to_string(i) + "]", multipliers[i], 0, kMaxMultiplier))
            break;
    // The range below accepts 0, so a cube without length has to be caught here.
    if (cubeLength <= 0.f) r.Warn("cubeLength", "is not above 0");
    r.InRange("cubeLength", cubeLength, 0.f, kMaxFinishLength);
    // Before the course's end the racers would land in the cubes before their jump.
    r.InRange("gap", gap, 0.f, kMaxFinishLength);
    // One message covers both fields, and the ranges below then name the one at fault. 0 is
    // accepted for either.
    if (blockColumns < 0 || blockRows < 0) r.Warn("blockColumns", "or blockRows is negative");
    r.InRange("blockColumns", blockColumns, 0, kMaxBlocks);
    r.InRange("blockRows", blockRows, 0, kMaxBlocks);
}

void levelFile::bot::Read(eng::JsonReader& r) {
    r.Require("number", number);
    r.Get("boss", boss);
    r.Require("lane", lane);
    r.Get("switchType", switchType);
    r.Get("startMinDel", startMinDel);
    r.Get("startMaxDel", startMaxDel);
    r.Get("reactMinDel", reactMinDel);
    r.Get("reactMaxDel", reactMaxDel);
    r.Get("flyTime", flyTime);
    r.Get("speedFactor", speedFactor);
    r.Get("model", model);
    if (number < 0 || number >= kBotCount) r.Warn("number", "is not 0 or 1");
    if (switchType < 0 || switchType >= kSwitchTypes) r.Warn("switchType", "is not 0 to 3");
    // Equal bounds pass and leave a single possible delay.
    if (startMinDel > startMaxDel) r.Warn("startMinDel", "is above startMaxDel");
    if (reactMinDel > reactMaxDel) r.Warn("reactMinDel", "is above reactMaxDel");
    // Only the sign is tested here. The upper limit depends on the settings' character list, and
    // Check's cast to size_t counts on the value not being negative.
    if (model < 0) r.Warn("model", "is negative");
    r.InRange("lane", lane, -kMaxLane, kMaxLane);
    r.InRange("startMinDel", startMinDel, 0.f, kMaxBotDelay);
    r.InRange("startMaxDel", startMaxDel, 0.f, kMaxBotDelay);
    r.InRange("reactMinDel", reactMinDel, 0.f, kMaxBotDelay);
    r.InRange("reactMaxDel", reactMaxDel, 0.f, kMaxBotDelay);
    r.AboveZero("flyTime", flyTime, kMaxBotDelay);
    r.InRange("speedFactor", speedFactor, kMinBotSpeedFactor, kMaxBotSpeedFactor);
}

// Neither key is required and no range is tested, so a camera may be placed anywhere.
void levelFile::pose::Read(eng::JsonReader& r) {
    r.Get("position", position);
    r.Get("euler", euler);
}

void levelFile::cameraPoses::Read(eng::JsonReader& r) {
    r.Get("start", start);
    r.Get("startParentEul", startParentEul);
    r.Get("move", move);
    r.Get("close", close);
    r.Get("far", far);
    r.Get("finalRun", finalRun);
    r.Get("finalJump", finalJump);
    r.Get("rotationFollow", rotationFollow);
}

// Reads every field before judging the level as a whole, so that one pass collects the problems of
// all fields.
void levelFile::Read(eng::JsonReader& r) {
    r.Get("myTimeScale", myTimeScale);
    r.Require("course", course);
    r.Get("playerLane", playerLane);
    r.Require("grounds", grounds);
    r.Get("coins", coins);
    r.Get("speedZones", speedZones);
    r.Get("rockWarnings", rockWarnings);
    r.Get("rocks", rocks);
    r.Require("preFinish", preFinish);
    r.Require("finish", finish);
    r.Require("finishArea", finishArea);
    r.Require("bots", bots);
    r.Get("camera", camera);
    r.Get("scenerySeed", scenerySeed);
    // Only a name that was read from the file is tested, not the default. ProblemWith's text is
    // worded to follow the field's name in the message.
    if (r.Get("setting", setting))
        if (const std::string problem = levelSettingSO::ProblemWith(setting); !problem.empty())
            r.Warn("setting", problem);
    // Check takes the single values as already valid, such as a bot's model not being negative, so
    // it is skipped after any problem.
    if (r.ok()) Check(r);
}

// Returns at the first problem, unlike the field tests, because the later steps build on the
// earlier ones: list sizes before loops, coordinates before the spline, the length before anything
// placed along it.
void levelFile::Check(eng::JsonReader& r) const {
    // Gives zero and negative values their own message. A small positive value such as 0.05 is
    // left to the range test.
    if (myTimeScale <= 0.f) return r.Warn("myTimeScale", "is not above 0");
    // Slower than this a race takes hours; faster, the physics steps cannot keep up.
    if (!r.InRange("myTimeScale", myTimeScale, kMinTimeScale, kMaxTimeScale)) return;
    if (course.size() < 2) return r.Warn("course", "needs two or more points");
    // The chain ends at the first list that is too long, so only that one is reported.
    if (!AtMost(r, "course", course, kMaxCoursePoints) ||
        !AtMost(r, "grounds", grounds, kMaxGrounds) || !AtMost(r, "coins", coins, kMaxProps) ||
        !AtMost(r, "speedZones", speedZones, kMaxProps) ||
        !AtMost(r, "rockWarnings", rockWarnings, kMaxProps) ||
        !AtMost(r, "rocks", rocks, kMaxProps))
        return;
    // The message names the point but not the axis, so a point is reported once even when several
    // of its coordinates are out of range.
    for (size_t i = 0; i < course.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            if (!r.InRange("course[" + std::to_string(i) + "]", course[i][axis], -kMaxCoordinate,
                           kMaxCoordinate))
                return;
    if (!r.InRange("playerLane", playerLane, -kMaxLane, kMaxLane)) return;
    // Points that share one place pass the count test, so the length needs a test of its own.
    const float length = eng::Spline(course).length();
    if (length <= 0.f) return r.Warn("course", "has no length");
    if (length > kMaxCourseLength)
        return r.Warn("course", "is " + std::to_string(static_cast<int>(length)) +
                                    " m long, longer than " +
                                    std::to_string(static_cast<int>(kMaxCourseLength)) + " m");
    if (grounds.empty()) return r.Warn("grounds", "is empty");
    // With the first stretch at exactly 0, GroundAt finds a stretch for every distance on the
    // course.
    if (grounds.front().start != 0.f) return r.Warn("grounds[0].start", "is not 0");
    // No racer can start on either: a hole drops every racer, lava burns them all.
    using kind = gameplayManager::EnvLevelState;
    if (grounds.front().kind == kind::hole || grounds.front().kind == kind::lava)
        return r.Warn("grounds[0].kind", "is a hole or lava; the race cannot start on it");
    // Starts must rise strictly and stay below the length, so no stretch is empty. Starts of 0, 50
    // and 50 are refused at grounds[2].
    for (size_t i = 1; i < grounds.size(); ++i) {
        const std::string field = "grounds[" + std::to_string(i) + "].start";
        if (grounds[i].start <= grounds[i - 1].start)
            return r.Warn(field, "does not come after the stretch before it");
        if (grounds[i].start >= length) return r.Warn(field, "is past the course's end");
    }
    // Before the start it would take the mode buttons away for the whole race.
    if (preFinish < 0.f) return r.Warn("preFinish", "is off the course");
    // With the tests on either side this gives 0 <= preFinish < finish < length. On an 800 m
    // course 700 and 750 pass, while 750 and 750 fail.
    if (!(preFinish < finish)) return r.Warn("preFinish", "does not come before finish");
    if (finish >= length)
        return r.Warn("finish", "is not before the course's end at " +
                                    std::to_string(static_cast<int>(length)) + " m");
    // Each number was read as 0 or 1, so two bots with different numbers are exactly bot 0 and bot
    // 1.
    if (bots.size() != kBotCount) return r.Warn("bots", "does not list two bots");
    if (bots[0].number == bots[1].number) return r.Warn("bots[1].number", "repeats bot 0's");
    // When the settings cannot be loaded the models' upper limit goes untested and the level may
    // still pass. With five characters, models 0 to 4 are accepted.
    if (auto settings = eng::Assets::Load<gameplaySettingsSO>("GameplaySettings")) {
        const size_t characters = settings->characterProgression.size();
        for (size_t i = 0; i < bots.size(); ++i)
            if (static_cast<size_t>(bots[i].model) >= characters)
                return r.Warn("bots[" + std::to_string(i) + "].model",
                              "is not a character of GameplaySettings");
    }
    // Both ends count as on the course, so a prop may stand exactly at its end, where the finish
    // may not.
    auto within = [&](float at) { return at >= 0.f && at <= length; };
    // Works for any list whose entries have an `at`, and stops at the first one off the course.
    auto checkAll = [&](const auto& list, const char* field) {
        for (size_t i = 0; i < list.size(); ++i)
            if (!within(list[i].at)) {
                r.Warn(std::string(field) + "[" + std::to_string(i) + "].at", "is off the course");
                return false;
            }
        return true;
    };
    if (checkAll(coins, "coins") && checkAll(speedZones, "speedZones") &&
        checkAll(rockWarnings, "rockWarnings"))
        checkAll(rocks, "rocks");
}

// The last stretch that starts at or before the distance wins, which is right only while starts
// rise. With road at 0, lava at 120 and road at 180, a distance of 150 matches the first two and
// gives lava, as does 120 itself. Past the course's end the last stretch still holds.
gameplayManager::EnvLevelState levelFile::GroundAt(float distance) const {
    auto kind = gameplayManager::EnvLevelState::road;
    for (const ground& g : grounds)
        if (g.start <= distance) kind = g.kind;
    return kind;
}

// Only words the messages. Load builds its own asset name without the folder and extension, so the
// two have to change together.
std::string levelFile::SourceOf(std::string_view levelName) {
    return "assets/levels/" + std::string(levelName) + ".json";
}

// `error` is written only on failure; after a success it still holds whatever the caller had in
// it.
std::optional<levelFile> levelFile::Load(std::string_view levelName, std::string& error) {
    auto json = eng::Assets::LoadJson("levels/" + std::string(levelName));
    if (!json) {
        error = json.problem();
        return std::nullopt;
    }
    return FromJson(*json, SourceOf(levelName), error);
}

std::optional<levelFile> levelFile::FromJson(const nlohmann::json& json, const std::string& source,
                                             std::string& error) {
    // The reader looks fields up by key, so an array or a bare number is turned away first.
    if (!json.is_object()) {
        error = source + " is not an object";
        return std::nullopt;
    }
    levelFile level;
    eng::JsonReader reader(json, source);
    level.Read(reader);
    if (reader.ok()) return level;
    // Every problem on the log, so a designer can mend them all in one go; the first is the
    // reason the caller gives.
    eng::LogProblems(reader.problems());
    // Problems stand in the order they were reported, so the order of the tests in Read decides
    // which one the caller sees.
    error = reader.problems().front().Text();
    return std::nullopt;
}

}  // namespace kestrel
