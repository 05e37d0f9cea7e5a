#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <initializer_list>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderLibrary.h"

namespace eng {

namespace {

struct Item {
    Mesh* mesh;
    Material* material;
    int firstMatrix;  // into the frame's matrices
    int count;
    glm::vec3 center;  // world bounding sphere; a negative radius is never culled
    float radius;
    uint32_t layerBit;
    bool castShadows;
    bool isStatic;       // its shadow is in the cached map
    float bottom = 0.f;  // lowest world height of a cullable one's mesh
    // Of a sectioned mesh, the whole stands for it in the shadow maps and its sections in the
    // camera passes.
    bool forCamera = true;
    bool forShadows = true;
    // A section past the fog's end still shows in the fog's colour: the hills' far ridge, with
    // clouds behind it.
    bool drawnPastFog = false;
    int firstIndex = 0;
    int indexCount = 0;  // 0: all of the mesh's
    float distance = 0.f;
    bool seen = false;  // by this pass's camera
};

// An item in a draw list, with where its matrices sit in the instance buffer.
struct Entry {
    int item;
    int upload;
};

// What a pass draws with: camera, sun, air and the renderer features of its shader variants.
struct View {
    glm::mat4 viewProj{1.f};
    glm::vec3 cameraPos{0.f};
    uint32_t features = 0;
    glm::vec3 toLight{0.f, 1.f, 0.f};
    glm::vec3 lightColor{1.f};
    glm::vec3 ambientSky{0.5f};
    glm::vec3 ambientGround{0.3f};
    glm::vec3 fogColor{1.f};
    glm::vec2 fogRange{1e6f, 1e6f + 1.f};
    glm::mat4 shadowMatrix{1.f};
    float shadowStrength = 0.f;
    glm::vec2 shadowTexel{0.f};
    glm::vec2 shadowFade{0.f, 1.f};
    glm::mat4 staticShadowMatrix{1.f};
    glm::vec2 staticShadowTexel{0.f};
    float staticShadowOffset = 0.f;
    glm::vec4 groundLightRect{0.f};
};

using Planes = std::array<glm::vec4, 6>;

// The six planes of a clip-space volume, pointing inward, normalised for sphere tests.
Planes FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    Planes p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

bool Inside(const Planes& planes, const Item& item) {
    if (item.radius < 0.f) return true;
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), item.center) + p.w < -item.radius) return false;
    return true;
}

float MaxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

constexpr int kShadowUnit = 1;
constexpr int kStaticShadowUnit = 2;
constexpr int kStaticShadowMaxSide = 4096;
constexpr int kGroundLightUnit = 3;
// The ground light map's texel, in the static map's: its bake filters four taps of that map, so
// it may be coarser.
constexpr float kGroundLightTexelShare = 1.5f;
// The moving casters' map is at least this wide (metres) and grows in steps of a quarter octave,
// so its texels keep their size from frame to frame.
constexpr float kMovingShadowMinSide = 4.f;
constexpr float kShadowFadeShare = 0.2f;  // of the shadow distance, over which they fade out
constexpr float kNoFog = 1e30f;
// Sunlight flatter than this (the sine of its elevation) is not followed to the ground.
constexpr float kLowestSun = 0.05f;
constexpr float kShadowFilterMargin = 0.5f;  // metres

// From clip space to the [0, 1] texture and depth space of a shadow map.
glm::mat4 ToTexture() {
    return glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) *
           glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
}

// Looking along the sunlight, `up` turned away from it when the two nearly meet.
glm::mat4 SunView(const glm::vec3& direction, glm::vec3 up) {
    const glm::vec3 dir = glm::normalize(direction);
    if (std::abs(glm::dot(dir, up)) > 0.99f) up = glm::vec3(up.z, up.x, up.y);
    return glm::lookAtLH(glm::vec3(0.f), dir, up);
}

// Light-space bounds of bounding spheres.
struct LightBox {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    void Add(const glm::vec3& center, float radius) {
        min = glm::min(min, center - radius);
        max = glm::max(max, center + radius);
    }
    bool empty() const { return min.x > max.x; }
};

// FNV-1a, for telling whether what the cached shadow map was drawn from changed.
void Mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}
template <class T>
void Mix(uint64_t& hash, const T& value) {
    Mix(hash, &value, sizeof(value));
}

}  // namespace

struct Renderer::Gpu {
    uint32_t generation = Window::ContextGeneration();
    RenderTarget scene, resolved, shadow, staticShadow, groundLight, iconScene, iconResolved;
    Shader sky{"Sky", ShaderLibrary::FullScreenVertex(), ShaderLibrary::SkyFragment(),
               "#define AT_FAR_PLANE 1\n"};
    Shader graded{"Post (graded)", ShaderLibrary::FullScreenVertex(),
                  ShaderLibrary::PostFragment()};
    Shader caster{"Shadow Caster", ShaderLibrary::ShadowCasterVertex(),
                  ShaderLibrary::EmptyFragment()};
    Shader particle{"Particles", ShaderLibrary::ParticleVertex(),
                    ShaderLibrary::ParticleFragment()};
    std::shared_ptr<Mesh> particleQuad = Mesh::FromArrays(
        {{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}},
        {0, 1, 2, 0, 2, 3}, {}, {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}});
    Texture white{1, 1, std::array<uint8_t, 4>{255, 255, 255, 255}.data()};
    unsigned instanceBuffer = 0;
    unsigned particleBuffer = 0;
    unsigned emptyArray = 0;

    // Reused every frame, so drawing allocates nothing once warm.
    std::vector<Item> items;
    std::vector<glm::mat4> matrices;
    std::vector<glm::mat4> upload;
    std::vector<Entry> opaque;
    std::vector<Entry> transparent;
    std::vector<Entry> casters;
    std::vector<Entry> shadowDraws;  // the casters whose shadows can show
    std::vector<Entry> staticCasters;
    std::vector<Entry> groundReceivers;
    std::vector<Camera*> cameras;
    std::vector<Shader*> prepared;
    std::vector<glm::vec4> particleData;
    std::vector<ParticleSystem*> shownSystems;
    std::vector<MeshRenderer*> iconRenderers;
    Shader* currentShader = nullptr;
    Material* currentMaterial = nullptr;
    bool currentGroundLit = false;
    Stats* stats = nullptr;

    // The cached map of the static casters, and what it was drawn from.
    uint64_t staticScene = 0;  // this frame's static casters
    uint64_t staticDrawn = 0;  // those the map holds, with the sun and preset; 0: none yet
    bool staticCasting = false;
    glm::mat4 staticMatrix{1.f};  // world to the map's texture space
    glm::vec2 staticTexel{0.f};
    float staticOffset = 0.f;
    bool groundLit = false;  // the ground light map was baked with the cached map
    glm::vec4 groundLightRect{0.f};

    Gpu() {
        glGenBuffers(1, &instanceBuffer);
        glGenBuffers(1, &particleBuffer);
        glGenVertexArrays(1, &emptyArray);
    }
    ~Gpu() {
        if (!Window::HasContext() || generation != Window::ContextGeneration()) return;
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteVertexArrays(1, &emptyArray);
    }

    void AddItem(Mesh* mesh, Material* material, const glm::mat4* m, int count, int layer,
                 bool castShadows, bool cullable, bool isStatic = false,
                 const Mesh::Section* section = nullptr) {
        Item item{mesh,
                  material,
                  static_cast<int>(matrices.size()),
                  count,
                  glm::vec3(0.f),
                  -1.f,
                  1u << (layer & 31),
                  castShadows,
                  isStatic};
        if (section) {
            item.forShadows = false;
            item.drawnPastFog = true;
            item.firstIndex = section->firstIndex;
            item.indexCount = section->indexCount;
        }
        if (cullable) {
            const Bounds& b = section ? section->bounds : mesh->bounds();
            item.center = glm::vec3(m[0] * glm::vec4(b.center(), 1.f));
            item.radius = glm::length(b.extents()) * MaxScale(m[0]);
            const glm::vec3 e = b.extents();
            item.bottom = item.center.y - std::abs(m[0][0].y) * e.x - std::abs(m[0][1].y) * e.y -
                          std::abs(m[0][2].y) * e.z;
        }
        matrices.insert(matrices.end(), m, m + count);
        items.push_back(item);
    }

    static bool Casts(const Item& item) {
        return item.forShadows && item.castShadows && item.material->castShadows &&
               item.material->blend == Material::Blend::Opaque;
    }

    void CollectScene() {
        items.clear();
        matrices.clear();
        staticScene = 14695981039346656037ull;
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (!r->visible()) continue;
            const glm::mat4 m = r->transform().localToWorldMatrix();
            const int layer = r->gameObject().layer();
            for (const Mesh::Section& section : r->mesh->sections())
                AddItem(r->mesh.get(), r->material.get(), &m, 1, layer, false, true, false,
                        &section);
            AddItem(r->mesh.get(), r->material.get(), &m, 1, layer, r->castShadows, true,
                    r->isStatic);
            Item& item = items.back();
            item.forCamera = r->mesh->sections().empty();
            if (!item.isStatic || !(Casts(item) || item.material->bakedGroundShadows)) continue;
            Mix(staticScene, item.mesh);
            Mix(staticScene, item.material);
            Mix(staticScene, item.mesh->revision());
            Mix(staticScene, item.material->doubleSided);
            Mix(staticScene, item.material->bakedGroundShadows);
            Mix(staticScene, m);
        }
        const auto& requested = Graphics::matrices();
        for (const Graphics::Request& q : Graphics::requests())
            AddItem(q.mesh, q.material, requested.data() + q.firstMatrix, q.count, q.layer, true,
                    !q.instanced);
    }

    // Sorts what the camera sees into opaque (by shader, material, mesh) and blended (back to
    // front) lists, and the moving shadow casters within shadowReach metres (none when
    // negative) by mesh, and uploads their matrices in list order, so runs of equal meshes
    // become single instanced draws. What lies wholly farther than fogEnd would be drawn in
    // the fog's colour alone and is left out. Of the casters, only those whose shadow, cast
    // along `sun` down to the lowest surface in view, can reach the view are drawn.
    void Sort(uint32_t mask, const Planes& camera, const glm::vec3& eye, float shadowReach,
              float fogEnd, const glm::vec3& sun) {
        opaque.clear();
        transparent.clear();
        casters.clear();
        float floor = kNoFog;  // the lowest height a shadow in view can fall on
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            Item& item = items[i];
            item.seen = false;
            if (!(item.layerBit & mask)) continue;
            item.distance = item.radius < 0.f ? 0.f : glm::distance(item.center, eye);
            item.seen =
                Inside(camera, item) && (item.distance - item.radius < fogEnd || item.drawnPastFog);
            if (item.seen && item.forShadows) floor = std::min(floor, Bottom(item));
            const bool drawn = item.seen && item.forCamera;
            if (item.material->blend != Material::Blend::Opaque) {
                if (drawn) transparent.push_back({i, 0});
                continue;
            }
            if (drawn) opaque.push_back({i, 0});
            if (!item.isStatic && Casts(item) && item.distance - item.radius < shadowReach)
                casters.push_back({i, 0});
        }
        shadowDraws.clear();
        for (const Entry& e : casters)
            if (ShadowMayShow(items[e.item], camera, sun, floor)) shadowDraws.push_back(e);
        std::sort(opaque.begin(), opaque.end(), [&](Entry a, Entry b) {
            const Item &x = items[a.item], &y = items[b.item];
            if (x.material->drawOrder != y.material->drawOrder)
                return x.material->drawOrder < y.material->drawOrder;
            const SurfaceShader *sx = &x.material->shader(), *sy = &y.material->shader();
            if (sx != sy) return sx < sy;
            if (x.material != y.material) return x.material < y.material;
            if (x.mesh != y.mesh) return x.mesh < y.mesh;
            if (x.firstIndex != y.firstIndex) return x.firstIndex < y.firstIndex;
            return x.distance < y.distance;  // near first: hidden pixels are not shaded
        });
        SortCasters(shadowDraws);
        // Ties keep creation order (std::stable_sort would allocate every frame).
        std::sort(transparent.begin(), transparent.end(), [&](Entry a, Entry b) {
            const float da = items[a.item].distance, db = items[b.item].distance;
            return da != db ? da > db : a.item < b.item;
        });
        Upload({&opaque, &transparent, &shadowDraws});
    }

    float Bottom(const Item& item) const {
        if (item.radius >= 0.f) return item.bottom;
        float lowest = kNoFog;
        ForEachSphere(item, glm::mat4(1.f),
                      [&](const glm::vec3& c, float r) { lowest = std::min(lowest, c.y - r); });
        return lowest;
    }

    // Whether a caster out of view can still shade what is in it: its bounding sphere swept
    // along the sunlight down to the floor is not wholly outside any side of the view. The
    // margin keeps the shadow filter's taps next to a shadow.
    static bool ShadowMayShow(const Item& item, const Planes& camera, const glm::vec3& sun,
                              float floor) {
        if (item.seen || item.radius < 0.f || sun.y > -kLowestSun) return true;
        const float r = item.radius + kShadowFilterMargin;
        const float drop = std::max(item.center.y + item.radius - floor, 0.f);
        const glm::vec3 end = item.center + sun * (drop / -sun.y);
        for (const glm::vec4& p : camera)
            if (glm::dot(glm::vec3(p), item.center) + p.w < -r &&
                glm::dot(glm::vec3(p), end) + p.w < -r)
                return false;
        return true;
    }

    void SortCasters(std::vector<Entry>& list) {
        std::sort(list.begin(), list.end(), [&](Entry a, Entry b) {
            const Item &x = items[a.item], &y = items[b.item];
            if (x.material->doubleSided != y.material->doubleSided) return y.material->doubleSided;
            return x.mesh < y.mesh;
        });
    }

    // Puts the lists' matrices into the instance buffer in list order.
    void Upload(std::initializer_list<std::vector<Entry>*> lists) {
        upload.clear();
        for (auto* list : lists)
            for (Entry& e : *list) {
                const Item& item = items[e.item];
                e.upload = static_cast<int>(upload.size());
                upload.insert(upload.end(), matrices.begin() + item.firstMatrix,
                              matrices.begin() + item.firstMatrix + item.count);
            }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(glm::mat4)),
                     upload.data(), GL_STREAM_DRAW);
    }

    // Every instance's bounding sphere in the light's view.
    template <class Visit>
    void ForEachSphere(const Item& item, const glm::mat4& lightView, Visit&& visit) const {
        if (item.radius >= 0.f) {
            visit(glm::vec3(lightView * glm::vec4(item.center, 1.f)), item.radius);
            return;
        }
        const Bounds& b = item.mesh->bounds();
        const float size = glm::length(b.extents());
        for (int k = 0; k < item.count; ++k) {
            const glm::mat4& m = matrices[item.firstMatrix + k];
            visit(glm::vec3(lightView * (m * glm::vec4(b.center(), 1.f))), size * MaxScale(m));
        }
    }

    // indexCount 0: all of the mesh.
    void DrawInstances(Mesh& mesh, int first, int count, int firstIndex = 0, int indexCount = 0) {
        if (!mesh.Bind()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribPointer(
                4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(glm::mat4) +
                                        c * sizeof(glm::vec4)));
            glVertexAttribDivisor(4 + c, 1);
        }
        glDrawElementsInstanced(
            GL_TRIANGLES, indexCount > 0 ? indexCount : mesh.indexCount(), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(firstIndex) * sizeof(uint32_t)), count);
    }

    void SetViewUniforms(Shader& s, const View& v) {
        s.SetMat4("u_ViewProj", v.viewProj);
        s.SetVec3("u_CameraPos", v.cameraPos);
        s.SetFloat("u_Time", static_cast<float>(Time::time));
        s.SetVec3("u_LightDir", v.toLight);
        s.SetVec3("u_LightColor", v.lightColor);
        s.SetVec3("u_AmbientSky", v.ambientSky);
        s.SetVec3("u_AmbientGround", v.ambientGround);
        s.SetVec2("u_FogRange", v.fogRange);
        s.SetMat4("u_ShadowMatrix", v.shadowMatrix);
        s.SetInt("u_ShadowMap", kShadowUnit);
        s.SetFloat("u_ShadowStrength", v.shadowStrength);
        s.SetVec2("u_ShadowTexel", v.shadowTexel);
        s.SetVec2("u_ShadowFade", v.shadowFade);
        s.SetMat4("u_StaticShadowMatrix", v.staticShadowMatrix);
        s.SetInt("u_StaticShadowMap", kStaticShadowUnit);
        s.SetVec2("u_StaticShadowTexel", v.staticShadowTexel);
        s.SetFloat("u_StaticShadowOffset", v.staticShadowOffset);
        s.SetVec4("u_GroundLightRect", v.groundLightRect);
        s.SetInt("u_GroundLightMap", kGroundLightUnit);
        for (const PropertyBlock::Property& p : ShaderGlobals::Get().properties()) {
            if (p.components == 1)
                Shader::SetFloat(s.Location(p.name), p.value.x);
            else
                Shader::SetVec4(s.Location(p.name), p.value);
        }
    }

    static void SetBlend(Material::Blend blend) {
        if (blend == Material::Blend::Opaque) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            return;
        }
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA,
                    blend == Material::Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }

    bool PrepareMaterial(Material& material, const View& v) {
        if (&material == currentMaterial) return currentShader != nullptr;
        currentMaterial = &material;
        currentShader = nullptr;
        uint32_t features = v.features | (material.texture ? SurfaceShader::kTextured : 0u);
        if (material.bakedGroundShadows && groundLit && (features & SurfaceShader::kStaticShadows))
            features = (features & ~SurfaceShader::kStaticShadows) | SurfaceShader::kGroundLight;
        currentGroundLit = features & SurfaceShader::kGroundLight;
        Shader& s = material.shader().Variant(features, &material);
        if (!s.Use()) return false;
        if (std::find(prepared.begin(), prepared.end(), &s) == prepared.end()) {
            SetViewUniforms(s, v);
            prepared.push_back(&s);
        }
        currentShader = &s;
        s.SetVec4("u_Color", material.color);
        (material.texture ? *material.texture : white).Bind(0);
        s.SetInt("u_MainTex", 0);
        for (const PropertyBlock::Property& p : material.properties()) {
            if (p.components == 1)
                Shader::SetFloat(s.Location(p.name), p.value.x);
            else
                Shader::SetVec4(s.Location(p.name), p.value);
        }
        // Added light fades to nothing in fog, not to the fog colour.
        s.SetVec3("u_FogColor",
                  material.blend == Material::Blend::Additive ? glm::vec3(0.f) : v.fogColor);
        SetBlend(material.blend);
        if (material.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        return true;
    }

    void BeginPass() {
        prepared.clear();
        currentMaterial = nullptr;
        currentShader = nullptr;
    }

    // Draws runs of equal mesh (and material; for the shadow map, sidedness) as single
    // instanced draws, and sections of one renderer that follow each other as one draw.
    void DrawList(const std::vector<Entry>& list, const View* view) {
        for (size_t i = 0; i < list.size();) {
            const Item& a = items[list[i].item];
            int count = a.count;
            int indexEnd = a.firstIndex + a.indexCount;
            size_t j = i + 1;
            for (; j < list.size(); ++j) {
                const Item& b = items[list[j].item];
                if (b.mesh != a.mesh || (view && b.material != a.material) ||
                    b.material->doubleSided != a.material->doubleSided)
                    break;
                if (a.indexCount == 0 && b.indexCount == 0 &&
                    list[j].upload == list[i].upload + count) {
                    count += b.count;
                } else if (a.indexCount > 0 && b.indexCount > 0 && b.firstIndex == indexEnd &&
                           matrices[b.firstMatrix] == matrices[a.firstMatrix]) {
                    indexEnd += b.indexCount;
                } else {
                    break;
                }
            }
            const int first = list[i].upload;
            i = j;
            if (view && !PrepareMaterial(*a.material, *view)) continue;
            if (!view) {
                if (a.material->doubleSided)
                    glDisable(GL_CULL_FACE);
                else
                    glEnable(GL_CULL_FACE);
            }
            const int indices = a.indexCount > 0 ? indexEnd - a.firstIndex : 0;
            DrawInstances(*a.mesh, first, count, a.firstIndex, indices);
            const long triangles =
                static_cast<long>((indices > 0 ? indices : a.mesh->indexCount()) / 3) * count;
            if (view) {
                ++stats->batches;
                if (currentGroundLit) ++stats->groundLitBatches;
                stats->instances += count;
                stats->triangles += triangles;
            } else {
                ++stats->shadowBatches;
                stats->shadowTriangles += triangles;
            }
        }
    }

    // Draws the list's casters into a shadow map: only the faces turned away from the sun (both
    // sides of double-sided surfaces): a closed shape casts the same shadow from its far side,
    // while the sunlit ground, road tops and terrain (which cover most of the map and cast
    // onto nothing) cost no fill.
    void DrawCasters(RenderTarget& target, const std::vector<Entry>& list,
                     const glm::mat4& sunViewProj) {
        target.Bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.f);
        if (caster.Use()) {
            caster.SetMat4("u_ViewProj", sunViewProj);
            DrawList(list, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Redraws the cached map of the static casters when they, the sun or the preset changed
    // since it was drawn. It covers the light's static area (or every static caster), seen
    // along the sun with its sides along the area's, a texel the preset's size where the
    // area allows, and a depth range fitted to the casters.
    void UpdateStaticShadows(const Light& light, const RenderPreset& preset) {
        uint64_t key = staticScene;
        const Bounds& area = light.staticShadowArea;
        Mix(key, light.direction());
        Mix(key, area);
        Mix(key, preset.staticShadowTexel);
        if (key == staticDrawn) return;
        staticDrawn = key;
        staticCasting = false;
        groundLit = false;

        Bounds reach = area;
        const bool fitted = area.min == area.max;
        if (fitted) {
            reach = {glm::vec3(1e30f), glm::vec3(-1e30f)};
            for (const Item& item : items)
                if (item.isStatic && Casts(item)) {
                    reach.min = glm::min(reach.min, item.center - item.radius);
                    reach.max = glm::max(reach.max, item.center + item.radius);
                }
            if (reach.min.x > reach.max.x) return;
        }
        const glm::vec3 size = reach.max - reach.min;
        const glm::mat4 lightView =
            SunView(light.direction(),
                    size.x > size.z ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(0.f, 0.f, 1.f));
        LightBox box;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p(corner & 1 ? reach.max.x : reach.min.x,
                              corner & 2 ? reach.max.y : reach.min.y,
                              corner & 4 ? reach.max.z : reach.min.z);
            box.Add(glm::vec3(lightView * glm::vec4(p, 1.f)), 0.f);
        }
        // Depth from the casters over the area alone.
        LightBox depth;
        staticCasters.clear();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const Item& item = items[i];
            if (!item.isStatic || !Casts(item)) continue;
            bool over = false;
            ForEachSphere(item, lightView, [&](const glm::vec3& c, float r) {
                if (c.x + r < box.min.x || c.x - r > box.max.x || c.y + r < box.min.y ||
                    c.y - r > box.max.y)
                    return;
                over = true;
                depth.Add(c, r);
            });
            if (over) staticCasters.push_back({i, 0});
        }
        if (staticCasters.empty()) return;
        groundReceivers.clear();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const Item& item = items[i];
            if (item.isStatic && item.forShadows && item.material->bakedGroundShadows &&
                item.material->blend == Material::Blend::Opaque)
                groundReceivers.push_back({i, 0});
        }
        const glm::ivec2 texels = glm::clamp(
            glm::ivec2(glm::ceil(glm::vec2(box.max - box.min) / preset.staticShadowTexel)),
            glm::ivec2(16), glm::ivec2(kStaticShadowMaxSide));
        const glm::mat4 sunViewProj =
            glm::orthoLH_NO(box.min.x, box.max.x, box.min.y, box.max.y, depth.min.z, depth.max.z) *
            lightView;
        SortCasters(staticCasters);
        Upload({&staticCasters, &groundReceivers});
        staticShadow.Ensure(RenderTarget::Kind::ShadowDepth, texels);
        DrawCasters(staticShadow, staticCasters, sunViewProj);
        staticCasting = true;
        staticMatrix = ToTexture() * sunViewProj;
        staticTexel = 1.f / glm::vec2(texels);
        const glm::vec2 metres = glm::vec2(box.max - box.min) * staticTexel;
        staticOffset = std::max(0.04f, 0.7f * std::max(metres.x, metres.y));
        // Only for soft shadows: one plain fetch costs a software rasteriser about what one
        // filtered compare tap does, so it saves three of the four soft taps a pixel.
        if (preset.softShadows)
            BakeGroundLight(reach, preset.staticShadowTexel * kGroundLightTexelShare);
    }

    // Bakes the cached map's shadow term of the ground receivers' topmost surfaces over the
    // area's x and z, seen from above, into the ground light map, inside a border of lit
    // texels that serves everything beyond the area. No depth buffer: the receivers are painted
    // in the reverse of their draw order, the ground under others first.
    void BakeGroundLight(const Bounds& reach, float texel) {
        if (groundReceivers.empty()) return;
        float low = reach.min.y, high = reach.max.y;
        for (const Entry& e : groundReceivers) {
            const Item& item = items[e.item];
            if (item.radius < 0.f) continue;
            low = std::min(low, item.center.y - item.radius);
            high = std::max(high, item.center.y + item.radius);
        }
        std::sort(groundReceivers.begin(), groundReceivers.end(), [&](Entry a, Entry b) {
            const int x = items[a.item].material->drawOrder, y = items[b.item].material->drawOrder;
            return x != y ? x > y : a.item < b.item;
        });
        const glm::vec2 from(reach.min.x, reach.min.z), to(reach.max.x, reach.max.z);
        const glm::ivec2 inner = glm::clamp(glm::ivec2(glm::ceil((to - from) / texel)),
                                            glm::ivec2(16), glm::ivec2(kStaticShadowMaxSide - 2));
        const glm::ivec2 size = inner + 2;
        // Looking down: x along the map's width, z up its height.
        const glm::mat4 down =
            glm::orthoLH_NO(from.x, to.x, from.y, to.y, -high, -low) *
            glm::lookAtLH(glm::vec3(0.f), glm::vec3(0.f, -1.f, 0.f), glm::vec3(0.f, 0.f, 1.f));
        Shader& bake = ShaderLibrary::GroundLight()->Variant(
            SurfaceShader::kStaticShadows | SurfaceShader::kSoftShadows, nullptr);
        if (!bake.Use()) return;
        groundLight.Ensure(RenderTarget::Kind::Light, size);
        groundLight.Bind();
        glClearColor(1.f, 1.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(1, 1, inner.x, inner.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        bake.SetMat4("u_ViewProj", down);
        bake.SetMat4("u_StaticShadowMatrix", staticMatrix);
        bake.SetInt("u_StaticShadowMap", kStaticShadowUnit);
        bake.SetVec2("u_StaticShadowTexel", staticTexel);
        bake.SetFloat("u_StaticShadowOffset", staticOffset);
        glActiveTexture(GL_TEXTURE0 + kStaticShadowUnit);
        glBindTexture(GL_TEXTURE_2D, staticShadow.texture());
        glActiveTexture(GL_TEXTURE0);
        DrawList(groundReceivers, nullptr);
        groundLit = true;
        // (1 + (xz - from) / (to - from) * inner) / size: the inner texels span the area.
        const glm::vec2 scale = glm::vec2(inner) / (to - from);
        groundLightRect = {scale / glm::vec2(size), (1.f - from * scale) / glm::vec2(size)};
    }

    // The map of the moving casters (Sort's list), fitted around them all, so its texels keep
    // their size as the view turns; none without any. Only those whose shadows can show are
    // drawn into it.
    void RenderMovingShadows(const Light& light, const RenderPreset& preset, View& view) {
        if (casters.empty()) return;
        const glm::mat4 lightView = SunView(light.direction(), glm::vec3(0.f, 1.f, 0.f));
        LightBox box;
        for (const Entry& e : casters)
            ForEachSphere(items[e.item], lightView, [&](auto c, float r) { box.Add(c, r); });
        const float wide = std::max(box.max.x - box.min.x, box.max.y - box.min.y);
        const float side =
            kMovingShadowMinSide *
            std::exp2(std::ceil(4.f * std::log2(std::max(wide / kMovingShadowMinSide, 1.f))) / 4.f);
        // Whole texels only, so the shadows do not crawl as the casters move.
        const float texel = side / static_cast<float>(preset.shadowMapSize);
        const glm::vec2 center =
            glm::floor(glm::vec2(box.min + box.max) * 0.5f / texel + 0.5f) * texel;
        const glm::mat4 sunViewProj =
            glm::orthoLH_NO(center.x - side / 2, center.x + side / 2, center.y - side / 2,
                            center.y + side / 2, box.min.z, box.max.z) *
            lightView;
        shadow.Ensure(RenderTarget::Kind::ShadowDepth, glm::ivec2(preset.shadowMapSize));
        DrawCasters(shadow, shadowDraws, sunViewProj);
        view.shadowMatrix = ToTexture() * sunViewProj;
        view.shadowTexel = glm::vec2(1.f / static_cast<float>(preset.shadowMapSize));
        view.shadowFade = {light.shadowDistance, light.shadowDistance * kShadowFadeShare};
        view.features |= SurfaceShader::kShadows;
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadow.texture());
        glActiveTexture(GL_TEXTURE0);
    }

    // Lets the view's shaders read the cached static map.
    void UseStaticShadows(View& view) const {
        if (!staticCasting) return;
        view.staticShadowMatrix = staticMatrix;
        view.staticShadowTexel = staticTexel;
        view.staticShadowOffset = staticOffset;
        view.features |= SurfaceShader::kStaticShadows;
        view.groundLightRect = groundLightRect;
        glActiveTexture(GL_TEXTURE0 + kStaticShadowUnit);
        glBindTexture(GL_TEXTURE_2D, staticShadow.texture());
        if (groundLit) {
            glActiveTexture(GL_TEXTURE0 + kGroundLightUnit);
            glBindTexture(GL_TEXTURE_2D, groundLight.texture());
        }
        glActiveTexture(GL_TEXTURE0);
    }

    // After the opaque meshes, at the far plane, so only the pixels nothing covers pay for it.
    void DrawSky(const Camera& camera, const View& view) {
        if (!sky.Use()) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky.SetMat4("u_InvViewProj", glm::inverse(view.viewProj));
        sky.SetVec3("u_SkyTop", camera.skyTop);
        sky.SetVec3("u_SkyHorizon", camera.skyHorizon);
        sky.SetVec3("u_SkyBottom", camera.skyBottom);
        sky.SetVec3("u_LightDir", view.toLight);
        sky.SetVec3("u_LightColor", view.lightColor);
        glBindVertexArray(emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    void DrawParticles(const Camera& camera, const View& view) {
        particleData.clear();
        shownSystems.clear();
        for (ParticleSystem* ps : ParticleSystem::All()) {
            if (!ps->gameObject().activeInHierarchy() || ps->particleCount() == 0 ||
                !(camera.cullingMask & (1u << (ps->gameObject().layer() & 31))))
                continue;
            shownSystems.push_back(ps);
            for (const ParticleSystem::Particle& p : ps->particles()) {
                particleData.emplace_back(p.position, ps->SizeAt(p));
                particleData.push_back(ps->ColorAt(p));
            }
        }
        if (particleData.empty() || !particle.Use()) return;
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(particleData.size() * sizeof(glm::vec4)),
                     particleData.data(), GL_STREAM_DRAW);
        particle.SetMat4("u_ViewProj", view.viewProj);
        particle.SetVec3("u_CameraRight", camera.transform().right());
        particle.SetVec3("u_CameraUp", camera.transform().up());
        particle.SetVec3("u_CameraPos", view.cameraPos);
        particle.SetVec2("u_FogRange", view.fogRange);
        particle.SetInt("u_MainTex", 0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        int first = 0;
        for (ParticleSystem* ps : shownSystems) {
            const int count = ps->particleCount();
            glBlendFunc(GL_SRC_ALPHA, ps->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            particle.SetVec3("u_FogColor", ps->additive ? glm::vec3(0.f) : view.fogColor);
            particle.SetFloat("u_Round", ps->round ? 1.f : 0.f);
            (ps->texture ? *ps->texture : white).Bind(0);
            if (!particleQuad->Bind()) return;
            glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
            for (int k = 0; k < 2; ++k) {
                glEnableVertexAttribArray(4 + k);
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                                      reinterpret_cast<void*>((static_cast<size_t>(first) * 2 + k) *
                                                              sizeof(glm::vec4)));
                glVertexAttribDivisor(4 + k, 1);
            }
            glDrawElementsInstanced(GL_TRIANGLES, particleQuad->indexCount(), GL_UNSIGNED_INT,
                                    nullptr, count);
            first += count;
            stats->particles += count;
        }
        glDepthMask(GL_TRUE);
    }

    // skyCamera: the camera whose sky fills what the opaque meshes leave, or null.
    void DrawScene(const View& view, const Camera* skyCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        BeginPass();
        DrawList(opaque, &view);
        if (skyCamera) {
            DrawSky(*skyCamera, view);
            glEnable(GL_DEPTH_TEST);
            currentMaterial = nullptr;  // the sky changed the program and the blend state
        }
        DrawList(transparent, &view);
        glDepthMask(GL_TRUE);
    }

    // Puts the frame into the window: graded by the active volume, else copied (scaled up from
    // a lower resolution) by a blit, which skips the shader pipeline.
    void Post(glm::ivec2 drawable, const RenderPreset& preset) {
        const RenderTarget& source = scene.samples() > 1 ? resolved : scene;
        if (scene.samples() > 1) scene.ResolveInto(resolved);
        const PostProcessVolume* volume =
            preset.postProcessing ? PostProcessVolume::Active() : nullptr;
        if (!volume) {
            const glm::ivec2 size = source.size();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, drawable.x, drawable.y,
                              GL_COLOR_BUFFER_BIT, size == drawable ? GL_NEAREST : GL_LINEAR);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (!graded.Use()) return;
        graded.SetVec4("u_Grade", {volume->saturation, volume->contrast, volume->vignette,
                                   volume->brightness});
        graded.SetVec3("u_Tint", volume->tint);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source.texture());
        graded.SetInt("u_Scene", 0);
        glBindVertexArray(emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
};

Renderer::Renderer() : preset_(RenderPreset::Medium()) {}
Renderer::~Renderer() = default;

void Renderer::SetPreset(std::shared_ptr<const RenderPreset> preset) {
    if (preset) preset_ = std::move(preset);
}

void Renderer::SceneUnloaded() { RenderSettings::Reset(); }

void Renderer::CoverBottomRows(int rows) { coveredRows_ = std::max(coveredRows_, rows); }

namespace {

View MakeView(const Camera& camera, float aspect, const RenderPreset& preset) {
    const RenderSettings& settings = RenderSettings::Current();
    View v;
    v.viewProj = camera.projectionMatrix(aspect) * camera.viewMatrix();
    v.cameraPos = camera.transform().position();
    v.ambientSky = settings.ambientSky;
    v.ambientGround = settings.ambientGround;
    v.fogColor = settings.fogColor;
    if (settings.fog && preset.fog) {
        v.features |= SurfaceShader::kFog;
        v.fogRange = {settings.fogStart, settings.fogEnd};
    }
    if (const Light* light = Light::Main()) {
        v.toLight = -glm::normalize(light->direction());
        v.lightColor = light->color * light->intensity;
    } else {
        v.lightColor = glm::vec3(0.f);
    }
    return v;
}

}  // namespace

void Renderer::Render() {
    stats_ = {};
    const int covered = std::exchange(coveredRows_, 0);
    Window* window = Window::Current();
    if (!window) {
        Graphics::ClearRequests();
        return;
    }
    // What the last frame compiled (this pass's programs and the canvas's) is linked by now.
    Shader::ReleaseCompiler();
    if (!gpu_ || gpu_->generation != Window::ContextGeneration()) gpu_ = std::make_unique<Gpu>();
    Gpu& g = *gpu_;
    g.stats = &stats_;
    const glm::ivec2 drawable = window->drawableSize();
    if (drawable.x <= 0 || drawable.y <= 0) return;
    const RenderPreset& preset = *preset_;

    g.cameras.clear();
    for (Camera* c : Camera::All())
        if (c->isActiveAndEnabled()) g.cameras.push_back(c);
    // By depth, equal depths in creation order; a handful of cameras, sorted in place.
    for (size_t i = 1; i < g.cameras.size(); ++i)
        for (size_t j = i; j > 0 && g.cameras[j - 1]->depth > g.cameras[j]->depth; --j)
            std::swap(g.cameras[j - 1], g.cameras[j]);
    if (g.cameras.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        const glm::ivec2 size = glm::max(
            glm::ivec2(glm::vec2(drawable) * preset.resolutionScale + 0.5f), glm::ivec2(1));
        // Straight into the window when nothing needs the frame as a texture afterwards.
        const bool direct = size == drawable && preset.msaaSamples <= 1 &&
                            !(preset.postProcessing && PostProcessVolume::Active());
        auto bindTarget = [&] {
            if (direct) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, drawable.x, drawable.y);
            } else {
                g.scene.Bind();
            }
        };
        // A smaller frame is scaled up with bilinear taps, which reach one row further down.
        stats_.coveredRows = direct ? std::min(covered, size.y)
                                    : std::clamp(covered * size.y / drawable.y - 1, 0, size.y);
        if (!direct) {
            g.scene.Ensure(RenderTarget::Kind::Color, size, preset.msaaSamples);
            if (preset.msaaSamples > 1) g.resolved.Ensure(RenderTarget::Kind::Color, size);
        }
        // What an earlier preset drew into (High's multisampled frame is 16 MB) is not kept,
        // nor the icons' targets: a page draws its icons at once, and seldom.
        if (direct) g.scene.Release();
        if (direct || preset.msaaSamples <= 1) g.resolved.Release();
        g.iconScene.Release();
        g.iconResolved.Release();
        g.CollectScene();
        const float aspect = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
        const Light* light = Light::Main();
        const bool shadows = preset.shadows && light && light->shadows;
        if (shadows) g.UpdateStaticShadows(*light, preset);
        for (Camera* camera : g.cameras) {
            ++stats_.cameras;
            View view = MakeView(*camera, aspect, preset);
            g.Sort(camera->cullingMask, FrustumPlanes(view.viewProj), view.cameraPos,
                   shadows ? light->shadowDistance : -1.f,
                   view.features & SurfaceShader::kFog ? view.fogRange.y : kNoFog,
                   light ? glm::normalize(light->direction()) : glm::vec3(0.f, -1.f, 0.f));
            if (shadows) {
                g.UseStaticShadows(view);
                g.RenderMovingShadows(*light, preset, view);
                view.shadowStrength = light->shadowStrength;
                if (preset.softShadows &&
                    (view.features & (SurfaceShader::kShadows | SurfaceShader::kStaticShadows)))
                    view.features |= SurfaceShader::kSoftShadows;
            }
            bindTarget();
            glDepthMask(GL_TRUE);
            // The first camera's clear is the frame's (black behind a sky or depth-only camera):
            // one clear of all of it, which a tiling GPU needs anyway.
            const bool ownColor = camera->clear == Camera::Clear::Color;
            if (ownColor || camera == g.cameras.front()) {
                const glm::vec4 c =
                    ownColor ? camera->backgroundColor : glm::vec4(0.f, 0.f, 0.f, 1.f);
                glClearColor(c.r, c.g, c.b, c.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            // After the clear: a scissored clear would be drawn as a quad.
            if (stats_.coveredRows > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, stats_.coveredRows, size.x, size.y - stats_.coveredRows);
            }
            g.DrawScene(view, camera->clear == Camera::Clear::Sky ? camera : nullptr);
            g.DrawParticles(*camera, view);
            glDisable(GL_SCISSOR_TEST);
        }
        if (!direct) g.Post(drawable, preset);
    }
    Graphics::ClearRequests();
    // The state promised to the systems drawing after this one.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

std::shared_ptr<Texture> Renderer::RenderIcon(GameObject& model, int size, const IconView& icon) {
    size = std::max(size, 1);
    // Its pixels are freed once on the GPU: the sprite catalogue draws icons anew for a new
    // context.
    auto texture =
        std::make_shared<Texture>(size, size, nullptr, TextureOptions{.keepPixels = false});
    if (!Window::HasContext()) return texture;
    if (!gpu_ || gpu_->generation != Window::ContextGeneration()) gpu_ = std::make_unique<Gpu>();
    Gpu& g = *gpu_;
    Stats iconStats;
    g.stats = &iconStats;

    g.iconRenderers.clear();
    model.GetComponentsInChildren<MeshRenderer>(g.iconRenderers, true);
    g.items.clear();
    g.matrices.clear();
    Bounds bounds;
    bool any = false;
    for (MeshRenderer* r : g.iconRenderers) {
        if (!r->mesh || !r->material || !r->enabled()) continue;
        const glm::mat4 m = r->transform().localToWorldMatrix();
        g.AddItem(r->mesh.get(), r->material.get(), &m, 1, 0, false, false);
        const Bounds b = r->worldBounds();
        bounds = any ? Bounds{glm::min(bounds.min, b.min), glm::max(bounds.max, b.max)} : b;
        any = true;
    }
    if (!any) return texture;

    // Framed on the model's own vertices, so it fills the icon whatever its shape.
    const glm::vec3 dir = glm::normalize(icon.direction);
    const glm::vec3 up =
        std::abs(dir.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 center = bounds.center();
    // View space of a camera one unit behind the centre.
    const glm::mat4 unitView = glm::lookAtLH(center - dir, center, up);
    const float slope = std::tan(glm::radians(icon.fieldOfView) * 0.5f) / 1.06f;  // margin
    float distance = 0.f, reach = 1e-3f;
    for (const Item& item : g.items) {
        const glm::mat4 toView = unitView * g.matrices[item.firstMatrix];
        for (const Vertex& v : item.mesh->vertices()) {
            const glm::vec3 p = glm::vec3(toView * glm::vec4(v.position, 1.f));
            // Moving the camera to distance d adds d - 1 to every depth.
            distance =
                std::max(distance, std::max(std::abs(p.x), std::abs(p.y)) / slope - p.z + 1.f);
            reach = std::max(reach, glm::length(p - glm::vec3(0.f, 0.f, 1.f)));
        }
    }
    distance = std::max(distance, 1e-3f);
    const glm::vec3 eye = center - dir * distance;
    View view;
    view.viewProj =
        glm::perspectiveLH_NO(glm::radians(icon.fieldOfView), 1.f,
                              std::max(distance - reach, distance * 0.01f), distance + reach) *
        glm::lookAtLH(eye, center, up);
    view.cameraPos = eye;
    // A fixed studio light from above and behind the camera, so every face the icon shows is
    // lit (the top most) and icons look alike whatever the scene.
    view.toLight = glm::normalize(-dir + glm::vec3(0.f, 1.2f, 0.f));
    view.lightColor = glm::vec3(0.8f);
    view.ambientSky = glm::vec3(0.55f, 0.57f, 0.62f);
    view.ambientGround = glm::vec3(0.4f, 0.38f, 0.38f);

    g.Sort(~0u, FrustumPlanes(view.viewProj), eye, -1.f, kNoFog, glm::vec3(0.f, -1.f, 0.f));
    g.iconScene.Ensure(RenderTarget::Kind::Color, glm::ivec2(size), 4);
    g.iconResolved.Ensure(RenderTarget::Kind::Color, glm::ivec2(size));
    g.iconScene.Bind();
    glDepthMask(GL_TRUE);
    glClearColor(icon.background.r, icon.background.g, icon.background.b, icon.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.DrawScene(view, nullptr);
    g.iconScene.ResolveInto(g.iconResolved);

    std::vector<uint8_t> pixels;
    Window::ReadFramebuffer(g.iconResolved.framebuffer(), glm::ivec2(size), pixels);
    texture->Update(pixels.data());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glBindVertexArray(0);
    g.stats = &stats_;
    return texture;
}

}  // namespace eng
