/*
 * Converts the save record to and from JSON text and repairs values that cannot be used. Writing
 * and reading both go through ForEachField, so they share one set of keys. FromJson lays the
 * file's values over a fallback record and removes negative numbers. RepairIndices is a separate
 * step, because it needs the settings tables to tell whether an index is in range.
 */
#include "game/myData.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "game/gameplaySettingsSO.h"

namespace kestrel {

namespace {
void Append(std::string& out, int32_t value) {
    // The longest int32_t, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room. No terminator is written, hence the append by range.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Without this overload a bool would be promoted to an integer and written as 1 or 0.
void Append(std::string& out, bool value) { out += value ? "true" : "false"; }

void Append(std::string& out, const std::vector<int32_t>& values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        Append(out, values[i]);
    }
    out += ']';
}
}  // namespace

std::string myData::ToJson() const {
    std::string out;
    WriteJson(out);
    return out;
}

void myData::WriteJson(std::string& out) const {
    // The keys are plain identifiers: nothing in them needs escaping.
    out = '{';
    ForEachField(*this, [&](const char* key, const auto& value) {
        // A size of 1 means only the opening brace is there, so the first field gets no comma.
        if (out.size() > 1) out += ',';
        out += '"';
        out += key;
        out += "\":";
        Append(out, value);
    });
    out += '}';
}

std::optional<myData> myData::FromJson(std::string_view text, const myData& fallback,
                                       const std::string& source) {
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Malformed text parses to a discarded value, which is not an object either, so this one test
    // refuses both that and valid JSON of another shape, such as an array.
    if (!json.is_object()) return std::nullopt;
    myData data = fallback;
    eng::JsonReader reader(json, source);
    ForEachField(data, [&](const char* key, auto& value) {
        using T = std::decay_t<decltype(value)>;
        // Checked even when unreadable: the fallback's value must hold as well.
        reader.Require(key, value);
        // The field's type picks the check at compile time; a bool needs none.
        if constexpr (std::is_same_v<T, int32_t>) {
            if (value < 0) {
                reader.Warn(key, "is negative (" + std::to_string(value) + "); using 0");
                value = 0;
            }
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            // Only the negative entries go; the others keep their order.
            if (std::erase_if(value, [](int32_t skin) { return skin < 0; }) > 0)
                reader.Warn(key, "held negative skin numbers; dropped them");
        }
    });
    eng::LogProblems(reader.problems());
    return data;
}

namespace {
// A template because the settings tables may hold different row types; only their size is used.
template <class Rows>
void RepairIndex(int32_t& index, const Rows& rows, int32_t fallback, const char* key,
                 const std::string& source) {
    const auto count = static_cast<int32_t>(rows.size());
    // An empty table offers no valid index, so the saved value is kept.
    if (count == 0 || (index >= 0 && index < count)) return;
    // The fallback must fit the table too: with 5 rows, a saved 7 becomes a fallback of 2, but a
    // fallback of 9 gives way to 0.
    const int32_t repaired = fallback >= 0 && fallback < count ? fallback : 0;
    eng::LogWarning(source + ": " + key + " " + std::to_string(index) + " is past its table of " +
                    std::to_string(count) + "; using " + std::to_string(repaired));
    index = repaired;
}
}  // namespace

void myData::RepairIndices(const gameplaySettingsSO& settings, const myData& fallback,
                           const std::string& source) {
    RepairIndex(characterModelLevel, settings.characterProgression, fallback.characterModelLevel,
                "characterModelLevel", source);
    RepairIndex(bikeSkinLevel, settings.bikeSkins, fallback.bikeSkinLevel, "bikeSkinLevel", source);
    RepairIndex(surfSkinLevel, settings.surfSkins, fallback.surfSkinLevel, "surfSkinLevel", source);
    RepairIndex(gliderSkinLevel, settings.gliderSkins, fallback.gliderSkinLevel, "gliderSkinLevel",
                source);
}

}  // namespace kestrel
