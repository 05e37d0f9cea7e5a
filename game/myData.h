#pragma once
// The player's saved profile and its save text: one compact JSON object of fourteen fields in
// declared order (the order is the file format).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

struct gameplaySettingsSO;

struct myData {
    int32_t mainLevel = 0;            // levels passed; the level shown is mainLevel + 1
    int32_t money = 0;                // coins held now; never negative
    int32_t allMoney = 0;             // coins earned over the whole game; only grows
    bool privacy = false;             // the privacy terms were accepted
    int32_t characterModelLevel = 0;  // index into characterProgression
    int32_t bikeUpgradeLevel = 0;
    int32_t bikeSkinLevel = 0;  // equipped skin: index into bikeSkins
    int32_t surfUpgradeLevel = 0;
    int32_t surfSkinLevel = 0;
    int32_t gliderUpgradeLevel = 0;
    int32_t gliderSkinLevel = 0;
    std::vector<int32_t> bikeSkinAvailable;  // owned skin numbers, in the order gained
    std::vector<int32_t> surfSkinAvailable;
    std::vector<int32_t> gliderSkinAvailable;

    bool operator==(const myData&) const = default;

    std::string ToJson() const;
    // The same text written over out, in the room out already has, so the saves of a race
    // allocate nothing here.
    void WriteJson(std::string& out) const;

    // Reads a save text by key name; nothing when it is not one JSON object. Every repair
    // logs a warning naming source and field: a missing key or a value of the wrong type takes
    // fallback's value, a negative count becomes 0, a negative skin number is dropped.
    static std::optional<myData> FromJson(std::string_view text, const myData& fallback,
                                          const std::string& source);

    // An equipped skin or the chosen character outside its settings table takes fallback's
    // value when that one fits, else 0, with a warning. An empty table is left to the
    // settings' own warning.
    void RepairIndices(const gameplaySettingsSO& settings, const myData& fallback,
                       const std::string& source);

  private:
    // Calls f(key, field) for the fourteen fields in file order.
    template <class Self, class F>
    static void ForEachField(Self& d, F&& f) {
        f("mainLevel", d.mainLevel);
        f("money", d.money);
        f("allMoney", d.allMoney);
        f("privacy", d.privacy);
        f("characterModelLevel", d.characterModelLevel);
        f("bikeUpgradeLevel", d.bikeUpgradeLevel);
        f("bikeSkinLevel", d.bikeSkinLevel);
        f("surfUpgradeLevel", d.surfUpgradeLevel);
        f("surfSkinLevel", d.surfSkinLevel);
        f("gliderUpgradeLevel", d.gliderUpgradeLevel);
        f("gliderSkinLevel", d.gliderSkinLevel);
        f("bikeSkinAvailable", d.bikeSkinAvailable);
        f("surfSkinAvailable", d.surfSkinAvailable);
        f("gliderSkinAvailable", d.gliderSkinAvailable);
    }
};

}  // namespace kestrel
