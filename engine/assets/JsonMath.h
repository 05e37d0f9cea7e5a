#pragma once
// glm vectors and quaternions in designer data: [x, y, z], [x, y, z, w].
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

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
        for (glm::length_t i = 0; i < N; ++i) v[i] = j.at(static_cast<size_t>(i)).get<T>();
    }
};

template <class T, glm::qualifier Q>
struct adl_serializer<glm::qua<T, Q>> {
    static void to_json(json& j, const glm::qua<T, Q>& q) { j = json{q.x, q.y, q.z, q.w}; }
    static void from_json(const json& j, glm::qua<T, Q>& q) {
        if (!j.is_array() || j.size() != 4)
            throw json::type_error::create(302, "expected a list of 4 numbers", &j);
        q = glm::qua<T, Q>(j[3].get<T>(), j[0].get<T>(), j[1].get<T>(), j[2].get<T>());
    }
};

}  // namespace nlohmann
