#pragma once
// One GL program from GLSL ES 3.00 sources. Sources leave out the #version line: the header
// for the current context (ES 3.00 or desktop 3.30 core) and default precisions are added, so
// the same text runs on both. Compiled on first use in each context, so a Shader can be made
// before any window exists (or headless, where it is never used). Where the driver offers
// program binaries and a cache folder is set, a linked program is kept in "programs.cache"
// there (see BlobCache) and later runs load it instead of compiling.
#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Shader {
  public:
    struct BuildStats {
        int compiled = 0;    // programs compiled and linked from their sources
        int fromCache = 0;   // programs loaded from a kept binary
        double seconds = 0;  // spent on both
    };

    // defines: extra lines placed after the header in both stages ("#define FOG 1\n").
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           std::string defines = "");
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& name() const { return name_; }
    // Compiles and links when needed and makes the program current. False when there is no
    // context or the sources do not build; the failure is logged once, naming this shader and
    // the stage, and kept in errorLog().
    bool Use();
    // True once the program built in the current context.
    bool ready() const;
    const std::string& errorLog() const { return errorLog_; }
    // The GL program name (0 until built).
    unsigned program() const { return program_; }

    // Where the program binaries are kept; empty: nowhere (the default). Forgets the binaries
    // of an earlier folder; the folder's file is read when the first program is built.
    static void UseCacheFolder(const std::filesystem::path& folder);
    // Writes the cache file (in the background) when it lacks binaries built since.
    static void SaveCache();
    // Programs built in this process so far.
    static const BuildStats& buildStats();
    // Lets the driver free its compiler's working data when programs were compiled since the
    // last call (Mesa keeps megabytes of GLSL built-ins until then); a later compile makes it
    // anew. Called once a frame, so a burst of compiles pays for it once.
    static void ReleaseCompiler();

    // -1 when the program has no such active uniform (setters then do nothing). Looked up once
    // per name and context.
    int Location(std::string_view uniform);

    // Setters act on this program, which must be current (after Use()).
    static void SetInt(int location, int value);
    static void SetFloat(int location, float value);
    static void SetVec2(int location, const glm::vec2& value);
    static void SetVec3(int location, const glm::vec3& value);
    static void SetVec4(int location, const glm::vec4& value);
    static void SetMat4(int location, const glm::mat4& value);
    void SetInt(std::string_view uniform, int value) { SetInt(Location(uniform), value); }
    void SetFloat(std::string_view uniform, float value) { SetFloat(Location(uniform), value); }
    void SetVec2(std::string_view uniform, const glm::vec2& v) { SetVec2(Location(uniform), v); }
    void SetVec3(std::string_view uniform, const glm::vec3& v) { SetVec3(Location(uniform), v); }
    void SetVec4(std::string_view uniform, const glm::vec4& v) { SetVec4(Location(uniform), v); }
    void SetMat4(std::string_view uniform, const glm::mat4& m) { SetMat4(Location(uniform), m); }

  private:
    bool Build();
    unsigned CompileAndLink(const std::string& vertexText, const std::string& fragmentText,
                            bool retrievable);
    unsigned Compile(unsigned stage, const std::string& text);
    void Release();

    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::string defines_;
    std::string errorLog_;
    unsigned program_ = 0;
    uint32_t generation_ = 0;
    bool failed_ = false;
    std::vector<std::pair<std::string, int>> locations_;
};

}  // namespace eng
