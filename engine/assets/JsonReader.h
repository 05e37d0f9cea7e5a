#pragma once
// Reads designer data into records field by field. A missing field keeps the record's default;
// a field of the wrong type keeps the default too and is noted as a problem naming the file and
// the field, so one bad value never takes the whole asset down. The reader logs nothing: the
// caller reads problems() and decides (eng::LogProblems logs them, a level refuses itself).
//
// A record type reads itself with   void Read(eng::JsonReader& r) { r.Get("speed", speed); }
//
// Numbers: a whole-number field (integer or enum) takes a JSON integer or a float with no
// fraction (7.0, 7e0) that fits the field; a float field takes only finite values that fit it.
// Anything else is refused like a value of the wrong type. An enumeration with EnumNames also
// takes the name of a value.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <iomanip>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/assets/JsonMath.h"
#include "engine/assets/JsonProblem.h"

namespace eng {

class JsonReader;

template <class T>
concept JsonRecord = requires(T t, JsonReader& r) {
    t.Read(r);
};

// A growable list of values; text is read as one value, not as a list of characters.
template <class T>
concept JsonList = !std::is_same_v<T, std::string> && requires(T t, typename T::value_type v) {
    t.push_back(v);
};

class JsonReader {
  public:
    JsonReader(const nlohmann::json& json, std::string source, std::string path = "")
        : json_(json), source_(std::move(source)), path_(std::move(path)) {}

    const nlohmann::json& json() const { return json_; }
    bool Has(std::string_view key) const { return json_.is_object() && json_.contains(key); }
    // Whether every field read so far was readable.
    bool ok() const { return problems_.empty(); }
    // What was wrong so far, in the order found, nested records' problems included.
    const std::vector<JsonProblem>& problems() const { return problems_; }
    // Notes a problem with a field of this record (key empty: the record itself).
    void Warn(std::string_view key, std::string_view problem);

    // Returns true when the field was present and read.
    template <class T>
    bool Get(std::string_view key, T& out) {
        if (!Has(key)) return false;
        return ReadValue(json_.at(std::string(key)), Child(key), out);
    }
    // Like Get, but a missing field is a problem too.
    template <class T>
    bool Require(std::string_view key, T& out) {
        if (!Has(key)) {
            Warn(key, "is missing");
            return false;
        }
        return Get(key, out);
    }

    // Whether low <= value <= high; a problem naming the field when not (NaN is never within).
    template <class T>
    bool InRange(std::string_view key, T value, T low, T high) {
        if (value >= low && value <= high) return true;
        Warn(key, "is " + NumberText(value) + ", outside " + NumberText(low) + " to " +
                      NumberText(high));
        return false;
    }
    // Whether 0 < value <= high; a problem naming the field when not.
    template <class T>
    bool AboveZero(std::string_view key, T value, T high) {
        if (value > T{0}) return InRange(key, value, T{0}, high);
        Warn(key, "is not above 0");
        return false;
    }

    // Like Get for a list, but an entry with fields that cannot be read keeps its place, those
    // fields keeping their defaults (each with its problem), so the entries after it keep
    // their positions.
    template <class List>
    bool GetEach(std::string_view key, List& out) {
        if (!Has(key)) return false;
        return ReadList(json_.at(std::string(key)), Child(key), out, /*keepPlaces=*/true);
    }
    // GetEach, and a missing field is a problem too.
    template <class List>
    bool RequireEach(std::string_view key, List& out) {
        if (!Has(key)) {
            Warn(key, "is missing");
            return false;
        }
        return GetEach(key, out);
    }

  private:
    std::string Child(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    template <class T>
    bool ReadValue(const nlohmann::json& j, const std::string& path, T& out) {
        if constexpr (JsonRecord<T>) {
            if (!j.is_object()) return Fail(path, "is not an object");
            JsonReader inner(j, source_, path);
            out.Read(inner);
            const bool read = inner.ok();
            problems_.insert(problems_.end(), std::make_move_iterator(inner.problems_.begin()),
                             std::make_move_iterator(inner.problems_.end()));
            return read;
        } else if constexpr (JsonList<T>) {
            return ReadList(j, path, out, /*keepPlaces=*/false);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return Fail(path, "is not true or false");
            out = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (NamedEnum<T>) {
                if (j.is_string()) return ReadName(j.get<std::string>(), path, out);
            }
            std::underlying_type_t<T> value{};
            if (!ReadWhole(j, path, value)) return false;
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return ReadWhole(j, path, out);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return Fail(path, "is not a number");
            const double value = j.get<double>();
            if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<T>::max())
                return Fail(path, "is out of range");
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return Fail(path, "is not text");
            out = j.get<std::string>();
            return true;
        } else {
            try {
                out = j.get<T>();
                return true;
            } catch (const nlohmann::json::exception&) {
                return Fail(path, "has the wrong form");
            }
        }
    }

    // Entries that cannot be read are dropped, or kept as far as they were read.
    template <class T>
    bool ReadList(const nlohmann::json& j, const std::string& path, T& out, bool keepPlaces) {
        if (!j.is_array()) return Fail(path, "is not a list");
        T result;
        bool all = true;
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type v{};
            const bool read = ReadValue(j[i], path + "[" + std::to_string(i) + "]", v);
            if (read || keepPlaces) result.push_back(std::move(v));
            all = all && read;
        }
        out = std::move(result);
        return all;
    }

    bool Fail(const std::string& path, std::string_view problem);

    template <NamedEnum T>
    bool ReadName(const std::string& name, const std::string& path, T& out) {
        for (const auto& [text, value] : EnumNames<T>::kNames) {
            if (text != name) continue;
            out = value;
            return true;
        }
        return Fail(path, "is not the name of a value");
    }

    template <class T>
    static std::string NumberText(T v) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(v);
        } else {
            std::ostringstream out;
            out << std::setprecision(7) << v;
            return out.str();
        }
    }

    // A whole number that fits T; get<T>() would wrap or truncate it silently otherwise.
    template <class T>
    bool ReadWhole(const nlohmann::json& j, const std::string& path, T& out) {
        if (!j.is_number()) return Fail(path, "is not a number");
        if (j.is_number_float()) {
            const double value = j.get<double>();
            if (!std::isfinite(value) || value != std::trunc(value))
                return Fail(path, "is not a whole number");
            // [min, max + 1) as doubles: both bounds are powers of two, so exact.
            using limits = std::numeric_limits<T>;
            const double top = std::ldexp(1.0, limits::digits);
            const double bottom = std::is_signed_v<T> ? -top : 0.0;
            if (value < bottom || value >= top) return Fail(path, "is out of range");
            out = static_cast<T>(value);
            return true;
        }
        if (!FitsIn<T>(j)) return Fail(path, "is out of range");
        out = j.get<T>();
        return true;
    }

    template <class T>
    static bool FitsIn(const nlohmann::json& j) {
        using limits = std::numeric_limits<T>;
        if (j.is_number_unsigned())
            return j.get<uint64_t>() <= static_cast<uint64_t>(limits::max());
        const int64_t v = j.get<int64_t>();
        if (v < 0) return std::is_signed_v<T> && v >= static_cast<int64_t>(limits::min());
        return static_cast<uint64_t>(v) <= static_cast<uint64_t>(limits::max());
    }

    const nlohmann::json& json_;
    std::string source_;
    std::string path_;
    std::vector<JsonProblem> problems_;
};

}  // namespace eng
