/*
 * Builds two surface shaders, one for plants and one for grass, from shared GLSL text. The wind
 * field turns a ground position, the time and the wind uniforms into a strength; the vertex stage
 * bends by it and the fragment stage can paint it. Each shader is made at the first call of its
 * accessor and then shared by all callers, along with the variants it has built.
 */
#include "engine/render/WindShaders.h"

#include <string>

namespace eng {

namespace {

// The wind field, in both stages: the vertices bend by it, the debug view paints it.
constexpr const char* kWindField = R"(
uniform float WindPower;
uniform float WindSpeed;
uniform float WindBurstsPower;
uniform float WindBurstsSpeed;
uniform float WindBurstsScale;
uniform vec4 _WindDirection;
vec2 WindHeading() { return normalize(_WindDirection.xz + vec2(1e-4, 0.0)); }
// Gusts: bands as wide as the bursts' scale rolling along the wind at the bursts' speed,
// broken up across it so they come as patches, 0 to 1.
float WindGust(vec2 xz) {
    vec2 heading = WindHeading();
    float k = 6.2832 / max(WindBurstsScale, 0.01);
    float along = dot(xz, heading) - u_Time * WindBurstsSpeed;
    float across = dot(xz, vec2(-heading.y, heading.x));
    float bands = 0.5 + 0.5 * sin(along * k);
    float patches = 0.6 + 0.4 * sin(across * k * 0.43 + along * k * 0.15);
    return smoothstep(0.25, 1.0, bands * patches);
}
// How hard the wind pushes at a ground point: the base wind breathing slowly (each place a
// little out of step), plus the gusts.
float WindStrength(vec2 xz) {
    float breath = 0.7 + 0.3 * sin(u_Time * WindSpeed * 1.9 + dot(xz, vec2(0.13, 0.09)));
    return WindPower * (breath + 2.0 * WindBurstsPower * WindGust(xz));
}
)";

constexpr const char* kWindVertex = R"(
uniform float MicroPower;
uniform float MicroSpeed;
uniform float MicroFrequency;
uniform float GrassRenderDist;
uniform float _WindGround;
uniform float _WindHeight;
uniform float _WindBend;
void main() {
    vec4 w = a_Model * vec4(a_Position, 1.0);
#ifdef WIND_GRASS
    vec3 root = a_Model[3].xyz;
    float far = max(GrassRenderDist, 0.001);
    float grown = 1.0 - smoothstep(far * 0.7, far, distance(root.xz, u_CameraPos.xz));
    w.xyz = root + (w.xyz - root) * grown;
#endif
    float h = max(w.y - _WindGround, 0.0);
    float reach = min(h / max(_WindHeight, 0.01), 1.0);
    vec2 lean = WindHeading() * (WindStrength(w.xz) * _WindBend * h * reach);
    // Leaves and blade tips flutter on their own, faster and smaller.
    vec3 flutter = sin(u_Time * MicroSpeed * 6.2832 + dot(w.xyz, vec3(MicroFrequency)) +
                       vec3(0.0, 1.7, 3.1)) * (MicroPower * reach);
    w.xz += lean + flutter.xz;
    // A bent plant is a little shorter.
    w.y += flutter.y * 0.5 - length(lean) * 0.35 * reach;
    Emit(w.xyz, WorldNormal(a_Normal));
}
)";

// WindColor divides by the largest strength the field can reach, with breath and gust both at 1.
// For WindPower 1 and WindBurstsPower 0.5 that is 2, so a strength of 1 gives k = 0.5, pure green;
// the max() avoids a division by zero when WindPower is 0. The painted colour still goes through
// lighting and fog.
constexpr const char* kWindFragment = R"(
#ifdef _WINDDEBUGVIEW_ON
vec3 WindColor(float strength) {
    float k = clamp(strength / max(WindPower * (1.0 + 2.0 * WindBurstsPower), 0.001), 0.0, 1.0);
    vec3 calm = mix(vec3(0.1, 0.3, 1.0), vec3(0.1, 0.9, 0.3), clamp(k * 2.0, 0.0, 1.0));
    return mix(calm, vec3(1.0, 0.15, 0.1), smoothstep(0.5, 1.0, k));
}
#endif
void main() {
    vec4 albedo = u_Color * v_Color * MainTex(v_Uv);
#ifdef _WINDDEBUGVIEW_ON
    albedo.rgb = WindColor(WindStrength(v_WorldPos.xz));
#endif
#ifdef WIND_GRASS
    // Blades take no shadow: their pixels are many and small, the shadow taps dear.
    fragColor = vec4(ApplyFog(Lighting(albedo.rgb, FaceNormal(), 1.0)), albedo.a);
#else
    fragColor = vec4(ApplyFog(Lighting(albedo.rgb, FaceNormal())), albedo.a);
#endif
}
)";

// Declaring the debug keyword lets SurfaceShader::Variant build a separate program for it, so the
// normal one carries no debug code.
std::shared_ptr<SurfaceShader> Make(const char* name, const std::string& defines) {
    return std::make_shared<SurfaceShader>(name, defines + kWindField + kWindVertex,
                                           std::string(kWindField) + kWindFragment,
                                           std::vector<std::string>{WindShaders::kDebugKeyword});
}

}  // namespace

const std::shared_ptr<SurfaceShader>& WindShaders::Plants() {
    static const auto shader = Make("Wind", "");
    return shader;
}

const std::shared_ptr<SurfaceShader>& WindShaders::Grass() {
    static const auto shader = Make("Grass", "#define WIND_GRASS 1\n");
    return shader;
}

}  // namespace eng
