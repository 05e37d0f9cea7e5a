/*
 * Lets nlohmann::json convert glm vectors and quaternions both ways through adl_serializer
 * specialisations. Reading checks the list's length first, then passes each entry through Element.
 * A misfit throws type_error, which JsonReader catches and notes as a value of the wrong form.
 */
#pragma once
// glm vectors and quaternions in designer data: [x, y, z], [x, y, z, w]. Every element must be
// a finite number that fits the element type.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <nlohmann/json.hpp>

namespace eng::jsonmath {

template <class T>
T Element(const nlohmann::json& j) {
    if (!j.is_number()) throw nlohmann::json::type_error::create(302, "expected a number", &j);
    if constexpr (std::is_floating_point_v<T>) {
        const double value = j.get<double>();
        // For a float element, 1e39 is finite as a double but above the float maximum of about
        // 3.4e38, so it is refused here instead of overflowing in the conversion.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<T>::max())
            throw nlohmann::json::type_error::create(302, "number out of range", &j);
    }
    return j.get<T>();
}

}  // namespace eng::jsonmath

namespace nlohmann {

template <glm::length_t N, class T, glm::qualifier Q>
struct adl_serializer<glm::vec<N, T, Q>> {
    static void to_json(json& j, const glm::vec<N, T, Q>& v) {
        j = json::array();
        for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
    }
    static void from_json(const json& j, glm::vec<N, T, Q>& v) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            throw json::type_error::create(
                302, "expected a list of " + std::to_string(N) + " numbers", &j);
        // A throw partway leaves v half written; get<T>() fills a temporary, so its caller's own
        // vector is untouched.
        for (glm::length_t i = 0; i < N; ++i)
            v[i] = eng::jsonmath::Element<T>(j.at(static_cast<size_t>(i)));
    }
};

template <class T, glm::qualifier Q>
struct adl_serializer<glm::qua<T, Q>> {
    static void to_json(json& j, const glm::qua<T, Q>& q) { j = json{q.x, q.y, q.z, q.w}; }
    static void from_json(const json& j, glm::qua<T, Q>& q) {
        if (!j.is_array() || j.size() != 4)
            throw json::type_error::create(302, "expected a list of 4 numbers", &j);
        using eng::jsonmath::Element;
        // The constructor takes w first while the data stores it last: [0, 0, 0, 1] becomes w = 1,
        // the identity.
        q = glm::qua<T, Q>(Element<T>(j[3]), Element<T>(j[0]), Element<T>(j[1]), Element<T>(j[2]));
    }
};

}  // namespace nlohmann
