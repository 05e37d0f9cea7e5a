/*
 * Builds GL programs on demand and keeps their linked binaries, so that a later run can skip the
 * compiler. Use() drops what belonged to an earlier context and calls Build(), which hashes the
 * complete stage texts, tries the kept binary and otherwise compiles, links and stores the result.
 * All shaders share one process-wide cache and its counters, reached through Kept(). The cache
 * folder has to be set before a program is built for that program to profit, and SaveCache() has
 * to run afterwards for the file to gain anything.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <chrono>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/io/BlobCache.h"
#include "engine/io/Files.h"
#include "engine/platform/Window.h"

namespace eng {

namespace {
// GLSL ES 3.00 gives fragment shaders no default float precision and sampler2DShadow none in any
// stage, so sources without qualifiers need these lines. #version must come first in the text,
// which is why the defines are added behind the header.
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision mediump sampler2DShadow;\n";
constexpr const char* kDesktopHeader = "#version 330 core\n";

constexpr const char* kCacheFile = "programs.cache";
// A cache is a few megabytes; anything far larger is not one.
constexpr std::uintmax_t kMaxCacheFileBytes = std::uintmax_t{64} << 20;

// State shared by all shaders. An empty folder turns the cache off. driverKey is a hash of the
// driver's strings and marks whose binaries the cache holds, since a binary is only good for the
// driver that made it.
struct Binaries {
    std::filesystem::path folder;
    BlobCache cache;
    uint64_t driverKey = 0;
    bool fileRead = false;    // the folder's file, for driverKey
    uint32_t generation = 0;  // of the context `offered` was asked in
    bool offered = false;     // the driver has at least one binary format
    Shader::BuildStats stats;
    int compiledWhenReleased = 0;  // stats.compiled at the last ReleaseCompiler
};

Binaries& Kept() {
    static Binaries binaries;
    return binaries;
}

std::string GlString(unsigned name) {
    // glGetString returns null on an error, and a std::string must not be made from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

void ReadCacheFile(Binaries& kept) {
    // Set before reading, so a missing or damaged file is tried once and not again for every
    // program built.
    kept.fileRead = true;
    const Files::ReadResult read = Files::Read(kept.folder / kCacheFile, kMaxCacheFileBytes);
    if (read.status == Files::ReadResult::Status::missing) return;  // written once built
    if (!read.ok() || !kept.cache.Parse(read.text, kept.driverKey))
        Log(std::string("shader: the program cache ") + kCacheFile +
            " is of another driver or damaged; its programs are built anew");
    if (!read.ok()) kept.cache = BlobCache();
}

// Whether this context can keep and load binaries; reads the cache file the first time.
bool BinariesUsable() {
    Binaries& kept = Kept();
    if (kept.folder.empty()) return false;
    // The driver is asked once per context. A new context with the same strings keeps the key and
    // the loaded binaries, so programs lost with the old context can come back without compiling.
    if (kept.generation != Window::ContextGeneration()) {
        kept.generation = Window::ContextGeneration();
        int formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        kept.offered = formats > 0;
        const uint64_t driver = BlobCache::KeyOf(
            {"programs", GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION)});
        if (driver != kept.driverKey) {
            kept.driverKey = driver;
            kept.fileRead = false;
        }
    }
    if (kept.offered && !kept.fileRead) ReadCacheFile(kept);
    return kept.offered;
}

// The program from a kept binary, or 0 when there is none or the driver refuses it (then it
// is forgotten, so the file is written without it).
unsigned LoadKept(uint64_t sourceKey) {
    BlobCache& cache = Kept().cache;
    const BlobCache::Blob* binary = cache.Find(sourceKey);
    if (!binary) return 0;
    const unsigned program = glCreateProgram();
    // Takes the place of compiling and linking; the driver may refuse a binary even in the right
    // format, which shows in the link status.
    glProgramBinary(program, binary->tag, binary->bytes.data(),
                    static_cast<int>(binary->bytes.size()));
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    // The refused binary leaves an error flag that a later check would blame on its own call;
    // bounded, as a lost context may keep reporting itself.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glDeleteProgram(program);
    cache.Remove(sourceKey);
    return 0;
}

void Keep(unsigned program, uint64_t sourceKey) {
    int length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    BlobCache::Blob binary;
    binary.bytes.resize(static_cast<size_t>(length));
    int written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) return;
    // Trimmed to the bytes written, because glProgramBinary must get exactly the length that was
    // returned, with the same format, kept in tag.
    binary.bytes.resize(static_cast<size_t>(written));
    binary.tag = format;
    Kept().cache.Add(sourceKey, std::move(binary));
}
}  // namespace

void Shader::UseCacheFolder(const std::filesystem::path& folder) {
    Binaries& kept = Kept();
    kept.folder = folder;
    kept.cache = BlobCache();
    kept.fileRead = false;
}

void Shader::SaveCache() {
    Binaries& kept = Kept();
    if (kept.folder.empty() || !kept.cache.changed()) return;
    Files::WriteInBackground(kept.folder / kCacheFile, kept.cache.Serialize(kept.driverKey));
    kept.cache.MarkSaved();
}

const Shader::BuildStats& Shader::buildStats() { return Kept().stats; }

void Shader::ReleaseCompiler() {
    Binaries& kept = Kept();
    const Window* window = Window::Current();
    // Compares counts: with 15 compiled and 12 at the last release it goes on once and stores 15;
    // until another program compiles, later calls return here. Programs loaded from binaries do
    // not count.
    if (!window || kept.stats.compiled == kept.compiledWhenReleased) return;
    kept.compiledWhenReleased = kept.stats.compiled;
#ifndef __EMSCRIPTEN__  // the browser has nothing to release
    // A desktop context has the call from GL 4.1 or with the ES 2 compatibility extension.
    if (window->isGles() || epoxy_gl_version() >= 41 ||
        epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
#endif
}

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::string defines)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      defines_(std::move(defines)) {}

Shader::~Shader() { Release(); }

void Shader::Release() {
    // A name from an earlier context may by now denote another program in the current one, so it
    // is only forgotten.
    if (program_ && Window::HasContext() && generation_ == Window::ContextGeneration())
        glDeleteProgram(program_);
    program_ = 0;
    locations_.clear();
}

bool Shader::ready() const { return program_ != 0 && generation_ == Window::ContextGeneration(); }

bool Shader::Use() {
    if (!Window::HasContext()) return false;
    if (generation_ != Window::ContextGeneration()) {
        // Made in a context that is gone: its names mean nothing now.
        program_ = 0;
        locations_.clear();
        failed_ = false;
        generation_ = Window::ContextGeneration();
    }
    // failed_ holds until the context changes, so broken sources are compiled and logged once and
    // not on every frame.
    if (!program_ && !failed_ && !Build()) failed_ = true;
    if (failed_) return false;
    glUseProgram(program_);
    return true;
}

unsigned Shader::Compile(unsigned stage, const std::string& text) {
    const char* ptr = text.c_str();
    unsigned shader = glCreateShader(stage);
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    int length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? length : 0, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    // The reported length counts the terminating null; adding the log through c_str() keeps that
    // out of the message.
    errorLog_ = "shader \"" + name_ + "\": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " stage does not compile: " + log.c_str();
    LogWarning(errorLog_);
    glDeleteShader(shader);
    return 0;
}

bool Shader::Build() {
    const auto start = std::chrono::steady_clock::now();
    const Window* window = Window::Current();
    const std::string header =
        std::string(window && !window->isGles() ? kDesktopHeader : kEsHeader) + defines_;
    const std::string vertexText = header + vertexSource_;
    const std::string fragmentText = header + fragmentSource_;
    // Has to come before LoadKept, as it is what reads the cache file.
    const bool keep = BinariesUsable();
    // The header and defines are part of the key, so a variant with FOG and one without have
    // separate binaries, and an edited source no longer finds its old one.
    const uint64_t sourceKey = keep ? BlobCache::KeyOf({vertexText, fragmentText}) : 0;
    BuildStats& stats = Kept().stats;
    unsigned program = keep ? LoadKept(sourceKey) : 0;
    if (program) {
        ++stats.fromCache;
    } else {
        program = CompileAndLink(vertexText, fragmentText, keep);
        if (program) ++stats.compiled;
        if (program && keep) Keep(program, sourceKey);
    }
    stats.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!program) return false;
    program_ = program;
    errorLog_.clear();
    return true;
}

unsigned Shader::CompileAndLink(const std::string& vertexText, const std::string& fragmentText,
                                bool retrievable) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertexText);
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentText) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint only acts on the next link, so it is set before linking.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Only marks the stages for deletion: they stay attached and are freed with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    int length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? length : 0, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    errorLog_ = "shader \"" + name_ + "\": does not link: " + log.c_str();
    LogWarning(errorLog_);
    glDeleteProgram(program);
    return 0;
}

int Shader::Location(std::string_view uniform) {
    if (!ready()) return -1;
    for (const auto& [name, location] : locations_)
        if (name == uniform) return location;
    // A string_view need not end in a null, which GL expects, hence the copy. A result of -1 is
    // stored as well, so an absent uniform costs one query.
    std::string key(uniform);
    const int location = glGetUniformLocation(program_, key.c_str());
    locations_.emplace_back(std::move(key), location);
    return location;
}

void Shader::SetInt(int location, int value) {
    if (location >= 0) glUniform1i(location, value);
}
void Shader::SetFloat(int location, float value) {
    if (location >= 0) glUniform1f(location, value);
}
void Shader::SetVec2(int location, const glm::vec2& value) {
    if (location >= 0) glUniform2fv(location, 1, glm::value_ptr(value));
}
void Shader::SetVec3(int location, const glm::vec3& value) {
    if (location >= 0) glUniform3fv(location, 1, glm::value_ptr(value));
}
void Shader::SetVec4(int location, const glm::vec4& value) {
    if (location >= 0) glUniform4fv(location, 1, glm::value_ptr(value));
}
void Shader::SetMat4(int location, const glm::mat4& value) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace eng
