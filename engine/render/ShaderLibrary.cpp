/*
 * Holds the GLSL text of the built-in shaders and hands it out in two ways. Surface shaders are
 * shared objects, each made on the first call; their stage bodies rely on names declared in the
 * common vertex and fragment texts, so they compile only behind those. The full-screen, sky, post,
 * shadow and particle stages are complete texts apart from the version header. Keywords such as
 * SHADOWS and FOG choose code at compile time, so each combination is a program of its own.
 */
#include "engine/render/ShaderLibrary.h"

namespace eng {

namespace {

// a_Model is a mat4 and takes attribute locations 4 to 7. WorldNormal assumes rotation times scale
// without shear: at scale (2, 1, 1) a normal's x is divided by 4 and multiplied by 2, which gives
// the 1/2 of the inverse transpose. Emit sets every v_ output that the fragment text reads, so a
// vertex body calls it and may then overwrite some, as the clouds do with v_Color and v_Uv.
constexpr const char* kVertexCommon = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform float u_Time;
uniform mat4 u_ShadowMatrix;
uniform mat4 u_StaticShadowMatrix;
uniform float u_StaticShadowOffset;
uniform vec4 u_GroundLightRect;  // world x, z to the ground light map: scale xy, offset zw
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
out vec3 v_ShadowPos;
out vec3 v_StaticShadowPos;
// The inverse transpose of rotation times scale is the matrix divided by the squared scale
// again; much cheaper per vertex than inverse().
vec3 WorldNormal(vec3 n) {
    vec3 s2 = vec3(dot(a_Model[0].xyz, a_Model[0].xyz), dot(a_Model[1].xyz, a_Model[1].xyz),
                   dot(a_Model[2].xyz, a_Model[2].xyz));
    return normalize(mat3(a_Model) * (n / s2));
}
// Where the point falls in both sun maps (orthographic), pushed out along the normal by about a
// texel of each, so faces do not shadow themselves.
void EmitShadowPositions(vec3 worldPos, vec3 worldNormal) {
#ifdef SHADOWS
    v_ShadowPos = (u_ShadowMatrix * vec4(worldPos + worldNormal * 0.04, 1.0)).xyz;
#else
    v_ShadowPos = vec3(0.0);
#endif
#ifdef GROUND_LIGHT
    // Ground is lit from above: its static shadows are read where it lies in the baked map.
    v_StaticShadowPos = vec3(worldPos.xz * u_GroundLightRect.xy + u_GroundLightRect.zw, 0.0);
#elif defined(STATIC_SHADOWS)
    v_StaticShadowPos =
        (u_StaticShadowMatrix * vec4(worldPos + worldNormal * u_StaticShadowOffset, 1.0)).xyz;
#else
    v_StaticShadowPos = vec3(0.0);
#endif
}
void Emit(vec3 worldPos, vec3 worldNormal) {
    v_WorldPos = worldPos;
    v_Normal = worldNormal;
    v_Uv = a_Uv;
    v_Color = a_Color;
    EmitShadowPositions(worldPos, worldNormal);
    gl_Position = u_ViewProj * vec4(worldPos, 1.0);
}
)";

constexpr const char* kFragmentCommon = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_ShadowPos;
in vec3 v_StaticShadowPos;
uniform vec4 u_Color;
uniform sampler2D u_MainTex;
uniform float u_Time;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;  // toward the sun
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_FogColor;
uniform vec2 u_FogRange;
uniform sampler2DShadow u_ShadowMap;
uniform sampler2DShadow u_StaticShadowMap;
uniform sampler2D u_GroundLightMap;
uniform float u_ShadowStrength;
uniform vec2 u_ShadowTexel;
uniform vec2 u_StaticShadowTexel;
uniform vec2 u_ShadowFade;  // the moving casters' shadows: gone at x metres, over the last y
out vec4 fragColor;
// 1 lit, 0 in shadow. Each map holds only its casters' depths, so a point beyond the far plane
// (below them all) compares at 1 and is shadowed wherever any caster is.
float ShadowTaps(sampler2DShadow map, vec3 p, vec2 texel) {
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    p.z = min(p.z, 1.0);
#ifdef SOFT_SHADOWS
    // Four filtered taps: each already blends 2 x 2 texels.
    vec2 d = texel * 0.9;
    return (texture(map, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
            texture(map, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
            texture(map, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
            texture(map, vec3(p.xy + vec2(d.x, d.y), p.z))) * 0.25;
#else
    return texture(map, p);
#endif
}
// 1 lit, 0 in the static casters' shadow. With soft shadows, ground reads it from the map baked
// from this function: one plain fetch instead of four compare taps.
float StaticShadow() {
#ifdef GROUND_LIGHT
    return texture(u_GroundLightMap, v_StaticShadowPos.xy).r;
#elif defined(STATIC_SHADOWS)
    float s = ShadowTaps(u_StaticShadowMap, v_StaticShadowPos, u_StaticShadowTexel);
    // Fades out toward the edge of the covered area instead of stopping at a line.
    vec2 edge = abs(v_StaticShadowPos.xy * 2.0 - 1.0);
    return mix(s, 1.0, smoothstep(0.9, 1.0, max(edge.x, edge.y)));
#else
    return 1.0;
#endif
}
float Shadow() {
    float s = StaticShadow();
#ifdef SHADOWS
    float moving = ShadowTaps(u_ShadowMap, v_ShadowPos, u_ShadowTexel);
    float fade = clamp((u_ShadowFade.x - distance(v_WorldPos, u_CameraPos)) / u_ShadowFade.y,
                       0.0, 1.0);
    s = min(s, mix(1.0, moving, fade));
#endif
    return mix(1.0, s, u_ShadowStrength);
}
// The flat face normal of the triangle being drawn, turned toward the camera (only front
// faces are drawn, or both sides of a double-sided surface).
vec3 FaceNormal() {
    vec3 n = normalize(cross(dFdx(v_WorldPos), dFdy(v_WorldPos)));
    return dot(n, u_CameraPos - v_WorldPos) < 0.0 ? -n : n;
}
// A software rasteriser pays for every texture fetch, even of the 1 x 1 white stand-in.
vec4 MainTex(vec2 uv) {
#ifdef TEXTURED
    return texture(u_MainTex, uv);
#else
    return vec4(1.0);
#endif
}
vec3 Ambient(vec3 n) { return mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5); }
// shadow: Shadow(), when the caller needs it twice.
vec3 Lighting(vec3 albedo, vec3 n, float shadow) {
    float ndl = max(dot(n, u_LightDir), 0.0);
    return albedo * (Ambient(n) + u_LightColor * ndl * shadow);
}
vec3 Lighting(vec3 albedo, vec3 n) { return Lighting(albedo, n, Shadow()); }
// x^k for a large k near x = 1 (highlights): one exp2 instead of pow's log2 and exp2.
float Highlight(float x, float k) { return exp2(k * 1.442695 * (x - 1.0)); }
float FogAmount() {
#ifdef FOG
    float d = distance(v_WorldPos, u_CameraPos);
    return clamp((d - u_FogRange.x) / max(u_FogRange.y - u_FogRange.x, 0.001), 0.0, 1.0);
#else
    return 0.0;
#endif
}
vec3 ApplyFog(vec3 c) { return mix(c, u_FogColor, FogAmount()); }
// Smooth value noise, about 0 to 1.
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
)";

constexpr const char* kMeshVertex = R"(
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    Emit(world.xyz, WorldNormal(a_Normal));
}
)";

// Lit by the flat face normal from screen derivatives; the mesh's own normals only shift the
// shadow lookups. Fog comes after lighting and leaves alpha alone.
constexpr const char* kLitFragment = R"(
void main() {
    vec4 albedo = u_Color * v_Color * MainTex(v_Uv);
    fragColor = vec4(ApplyFog(Lighting(albedo.rgb, FaceNormal())), albedo.a);
}
)";

// The ground light map: the static shadow term of the topmost ground, seen from above.
constexpr const char* kGroundLightFragment = R"(
void main() { fragColor = vec4(StaticShadow()); }
)";

constexpr const char* kUnlitFragment = R"(
void main() {
    vec4 albedo = u_Color * v_Color * MainTex(v_Uv);
    fragColor = vec4(ApplyFog(albedo.rgb), albedo.a);
}
)";

// The three sines add up to at most 2, so a height of 0.1 moves the surface by no more than 0.2.
// Phases come from world x and z, so vertices shared by neighbouring pieces stay together. The up
// vector passed on only serves the shadow offset, as the fragment stage derives the wave's normal
// itself.
constexpr const char* kWaterVertex = R"(
uniform float _WaveHeight;
uniform float _WaveSpeed;
void main() {
    vec4 w = a_Model * vec4(a_Position, 1.0);
    float t = u_Time * _WaveSpeed;
    w.y += (sin(w.x * 0.8 + t * 1.7) + 0.7 * sin(w.z * 1.1 - t * 1.3) +
            0.3 * sin((w.x + w.z) * 2.3 + t * 2.9)) * _WaveHeight;
    Emit(w.xyz, vec3(0.0, 1.0, 0.0));
}
)";

constexpr const char* kWaterFragment = R"(
uniform vec4 _DeepColor;
uniform vec4 _ShallowColor;
void main() {
    vec3 n = FaceNormal();  // of the moving waves
    vec3 view = normalize(u_CameraPos - v_WorldPos);
    float facing = max(dot(n, view), 0.0);
    float grazing = 1.0 - facing;
    float fresnel = grazing * grazing * grazing;
    vec3 base = mix(_ShallowColor.rgb, _DeepColor.rgb, clamp(0.35 + fresnel, 0.0, 1.0));
    float shadow = Shadow();
    vec3 c = Lighting(base * u_Color.rgb, n, shadow);
    vec3 h = normalize(u_LightDir + view);
    c += u_LightColor * Highlight(max(dot(n, h), 0.0), 90.0) * 1.4 * shadow;
    float ripple = sin(v_WorldPos.x * 3.1 + u_Time * 2.0) * sin(v_WorldPos.z * 2.7 - u_Time * 1.6);
    c += vec3(smoothstep(0.9, 1.0, ripple) * 0.35);
    c += u_AmbientSky * fresnel * 0.4;
    fragColor = vec4(ApplyFog(c), mix(u_Color.a, 1.0, fresnel));
}
)";

// Rises and sinks by at most 0.04, from world position like the water.
constexpr const char* kLavaVertex = R"(
uniform float _FlowSpeed;
void main() {
    vec4 w = a_Model * vec4(a_Position, 1.0);
    w.y += sin(w.x * 1.3 + u_Time * 2.1) * sin(w.z * 0.9 + u_Time * 1.7) * 0.04;
    Emit(w.xyz, WorldNormal(a_Normal));
}
)";

// The two noise weights add up to 1, so n stays within 0 to 1. Veins are brightest at n = 0.45 and
// gone below 0.36 and above 0.54; pools begin at 0.6 and are full at 0.78. Only the crust takes
// light and shadow, so the hot parts glow in shade too.
constexpr const char* kLavaFragment = R"(
uniform float _FlowSpeed;
uniform vec4 _GlowColor;
uniform vec4 _CrustColor;
void main() {
    vec2 p = v_WorldPos.xz * 1.1;
    float t = u_Time * _FlowSpeed;
    float n = Noise(p + vec2(t, 0.6 * t)) * 0.65 + Noise(p * 2.1 - vec2(1.3 * t, -0.7 * t)) * 0.35;
    // Thin glowing veins between crust plates, and molten pools where the noise peaks.
    float veins = 1.0 - smoothstep(0.0, 0.09, abs(n - 0.45));
    float pools = smoothstep(0.6, 0.78, n);
    float pulse = 0.85 + 0.15 * sin(u_Time * 2.0 + n * 8.0);
    vec3 hot = mix(_GlowColor.rgb, vec3(1.0, 0.92, 0.5), pools) * pulse * 1.3;
    vec3 crust = Lighting(_CrustColor.rgb, FaceNormal());
    vec3 c = mix(crust, hot, max(veins, pools)) * u_Color.rgb;
    // It glows through the haze.
    fragColor = vec4(mix(c, u_FogColor, FogAmount() * 0.5), 1.0);
}
)";

// Stacked cloud layers: each layer shows the slice of a cloud field at its height, thicker in
// the middle of the volume, so the stack reads as rounded heaps. The volume's middle height and
// its total height come from "_cloudsPosition" and "_cloudsHeight" (the layers fill half of it).
// The field is the material's tiling noise texture (one fetch a pixel: a stack of layers covers
// the sky many times over); everything constant over a layer is worked out per vertex.
constexpr const char* kCloudsVertex = R"(
uniform float _cloudsPosition;
uniform float _cloudsHeight;
uniform float _CloudScale;
uniform float _CloudCover;
uniform float WindSpeed;
uniform vec3 u_AmbientSky;
uniform vec3 u_LightColor;
void main() {
    vec4 w = a_Model * vec4(a_Position, 1.0);
    Emit(w.xyz, WorldNormal(a_Normal));
    float halfHeight = max(_cloudsHeight * 0.25, 0.001);
    float h = clamp((w.y - _cloudsPosition) / halfHeight, -1.0, 1.0);
    // The layer's shade (bright tops, grey bottoms) and the field value it shows from: heaps
    // with flat bases in the lower half, rounding off toward the top.
    vec3 shade = mix(vec3(0.8, 0.84, 0.92), vec3(1.0), h * 0.5 + 0.5);
    float top = max(h, 0.0);
    v_Color = vec4(shade * (u_AmbientSky * 0.35 + u_LightColor * 0.85),
                   1.0 - _CloudCover + top * top * 0.45);
    // Eight noise cells to a tile of the texture, drifting with the wind.
    v_Uv = (w.xz * _CloudScale + vec2(u_Time * 0.004 * (1.0 + WindSpeed), 0.0)) * 0.125;
}
)";

constexpr const char* kCloudsFragment = R"(
void main() {
    float density = clamp((MainTex(v_Uv).r - v_Color.a) * 9.0, 0.0, 1.0);
    // Far layers fade toward the haze, but far less than the ground: clouds are mostly sky.
    vec3 c = mix(v_Color.rgb * u_Color.rgb, u_FogColor, FogAmount() * 0.25);
    fragColor = vec4(c, density * u_Color.a);
}
)";

}  // namespace

const std::shared_ptr<SurfaceShader>& ShaderLibrary::Lit() {
    static const auto shader = std::make_shared<SurfaceShader>("Lit", kMeshVertex, kLitFragment);
    return shader;
}

const std::shared_ptr<SurfaceShader>& ShaderLibrary::Unlit() {
    static const auto shader =
        std::make_shared<SurfaceShader>("Unlit", kMeshVertex, kUnlitFragment);
    return shader;
}

const std::shared_ptr<SurfaceShader>& ShaderLibrary::Water() {
    static const auto shader =
        std::make_shared<SurfaceShader>("Water", kWaterVertex, kWaterFragment);
    return shader;
}

const std::shared_ptr<SurfaceShader>& ShaderLibrary::Lava() {
    static const auto shader = std::make_shared<SurfaceShader>("Lava", kLavaVertex, kLavaFragment);
    return shader;
}

// The vertex stage takes _cloudsHeight * 0.25 as half the height the layers fill: with
// _cloudsPosition 100 and _cloudsHeight 40 they span 90 to 110, and a layer at 105 has h = 0.5.
const std::shared_ptr<SurfaceShader>& ShaderLibrary::Clouds() {
    static const auto shader =
        std::make_shared<SurfaceShader>("Clouds", kCloudsVertex, kCloudsFragment);
    return shader;
}

// Needs STATIC_SHADOWS to write anything but 1, and must be built without GROUND_LIGHT, with which
// StaticShadow() would read the ground light map instead of the shadow map. The fade toward the
// shadow map's border is baked in.
const std::shared_ptr<SurfaceShader>& ShaderLibrary::GroundLight() {
    static const auto shader =
        std::make_shared<SurfaceShader>("Ground Light", kMeshVertex, kGroundLightFragment);
    return shader;
}

const std::string& ShaderLibrary::VertexCommon() {
    static const std::string text = kVertexCommon;
    return text;
}

const std::string& ShaderLibrary::FragmentCommon() {
    static const std::string text = kFragmentCommon;
    return text;
}

// One triangle from gl_VertexID alone, so three vertices and no vertex buffer are enough: corners
// (-1, -1), (3, -1) and (-1, 3) cover the screen, and v_Uv runs 0 to 1 over the visible part. With
// AT_FAR_PLANE z equals w, so the depth is 1.0 and a LEQUAL test passes only where nothing nearer
// was drawn.
const char* ShaderLibrary::FullScreenVertex() {
    return R"(
out vec2 v_Ndc;
out vec2 v_Uv;
#ifdef AT_FAR_PLANE
uniform mat4 u_InvViewProj;
// The view ray through the pixel, not normalised: it varies linearly across the screen.
out vec3 v_Ray;
#endif
void main() {
    v_Ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_Uv = v_Ndc * 0.5 + 0.5;
#ifdef AT_FAR_PLANE
    vec4 nearPoint = u_InvViewProj * vec4(v_Ndc, -1.0, 1.0);
    vec4 farPoint = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    v_Ray = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(v_Ndc, 1.0, 1.0);
#else
    gl_Position = vec4(v_Ndc, 0.0, 1.0);
#endif
}
)";
}

// Must be paired with the AT_FAR_PLANE vertex stage, which alone writes v_Ray. Exponents below 1
// crowd the gradient at the horizon: dir.y 0.1 is already 28% of the way to u_SkyTop. The sun's
// disc is exp(600 * (sun - 1)): about 0.69 at 2 degrees off, 0.10 at 5.
const char* ShaderLibrary::SkyFragment() {
    return R"(
in vec3 v_Ray;
uniform vec3 u_SkyTop;
uniform vec3 u_SkyHorizon;
uniform vec3 u_SkyBottom;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(v_Ray);
    // One pow for both halves: the software rasteriser runs both sides of a per-pixel branch.
    bool up = dir.y > 0.0;
    float t = pow(abs(dir.y), up ? 0.55 : 0.4);
    vec3 c = mix(u_SkyHorizon, up ? u_SkyTop : u_SkyBottom, t);
    float sun = max(dot(dir, u_LightDir), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow * glow;  // sun^12
    c += u_LightColor * (exp2(865.617 * (sun - 1.0)) * 1.5 + glow * 0.18);
    fragColor = vec4(c, 1.0);
}
)";
}

// The order matters: contrast pivots on 0.5 before the tint shifts the colour. u_Grade (1, 1, 0,
// 1) with a white tint leaves colours within 0 to 1 as they are. At a corner dot(d, d) * 2 is 1
// and the vignette is full; at the middle of an edge it is 0.5, which gives half.
const char* ShaderLibrary::PostFragment() {
    return R"(
in vec2 v_Ndc;
in vec2 v_Uv;
uniform sampler2D u_Scene;
uniform vec4 u_Grade;  // saturation, contrast, vignette, brightness
uniform vec3 u_Tint;
out vec4 fragColor;
void main() {
    vec3 c = texture(u_Scene, v_Uv).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, u_Grade.x);
    c = (c - 0.5) * u_Grade.y + 0.5;
    c *= u_Tint * u_Grade.w;
    vec2 d = v_Uv - 0.5;
    c *= 1.0 - u_Grade.z * smoothstep(0.25, 0.75, dot(d, d) * 2.0);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
}

// Reads the same locations as the surface shaders, so one mesh layout serves both. The brackets
// make two matrix-vector products instead of a costlier matrix product per vertex.
const char* ShaderLibrary::ShadowCasterVertex() {
    return R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0)); }
)";
}

// A constant colour, for passes that are drawn for their depth.
const char* ShaderLibrary::EmptyFragment() {
    return R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";
}

// The quad's corners are spread along the camera's right and up vectors, so it faces the camera,
// scaled by the size in w. Locations 4 and 5 hold particle data here, where meshes have the model
// matrix.
const char* ShaderLibrary::ParticleVertex() {
    return R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
layout(location = 4) in vec4 i_PositionSize;
layout(location = 5) in vec4 i_Color;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
out vec2 v_Uv;
out vec4 v_Color;
out vec3 v_WorldPos;
void main() {
    vec3 w = i_PositionSize.xyz +
             (u_CameraRight * a_Position.x + u_CameraUp * a_Position.y) * i_PositionSize.w;
    v_Uv = a_Uv;
    v_Color = i_Color;
    v_WorldPos = w;
    gl_Position = u_ViewProj * vec4(w, 1.0);
}
)";
}

// r is 0 at the centre, 1 at the middle of a side and about 1.41 in a corner. With u_Round 1 the
// sprite fades out from 0.55 to 1 and loses its corners; with 0 it stays square. Fog has no FOG
// switch here.
const char* ShaderLibrary::ParticleFragment() {
    return R"(
in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_WorldPos;
uniform sampler2D u_MainTex;
uniform vec3 u_CameraPos;
uniform vec3 u_FogColor;
uniform vec2 u_FogRange;
uniform float u_Round;
out vec4 fragColor;
void main() {
    float r = length(v_Uv - 0.5) * 2.0;
    float edge = mix(1.0, 1.0 - smoothstep(0.55, 1.0, r), u_Round);
    vec4 c = v_Color * texture(u_MainTex, v_Uv);
    float d = distance(v_WorldPos, u_CameraPos);
    float fog = clamp((d - u_FogRange.x) / max(u_FogRange.y - u_FogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c.rgb, u_FogColor, fog), c.a * edge);
}
)";
}

}  // namespace eng
