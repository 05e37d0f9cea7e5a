#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace eng {

namespace {
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision mediump sampler2DShadow;\n";
constexpr const char* kDesktopHeader = "#version 330 core\n";
}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::string defines)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      defines_(std::move(defines)) {}

Shader::~Shader() { Release(); }

void Shader::Release() {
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
    if (!program_ && !failed_ && !Build()) failed_ = true;
    if (failed_) return false;
    glUseProgram(program_);
    return true;
}

unsigned Shader::Compile(unsigned stage, const std::string& source) {
    const Window* window = Window::Current();
    const std::string text =
        std::string(window && !window->isGles() ? kDesktopHeader : kEsHeader) + defines_ + source;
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
    errorLog_ = "shader \"" + name_ + "\": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " stage does not compile: " + log.c_str();
    LogWarning(errorLog_);
    glDeleteShader(shader);
    return 0;
}

bool Shader::Build() {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource_);
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        int length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(length > 0 ? length : 0, '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        errorLog_ = "shader \"" + name_ + "\": does not link: " + log.c_str();
        LogWarning(errorLog_);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    errorLog_.clear();
    return true;
}

int Shader::Location(std::string_view uniform) {
    if (!ready()) return -1;
    for (const auto& [name, location] : locations_)
        if (name == uniform) return location;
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
