/*
 * Builds a GLSL program from two stages: compile() turns each into a shader object, the
 * constructor links them, and infoLog() fetches the driver's text for the step that failed. A
 * failure throws after deleting what was made so far, so no GL object outlives it.
 */
#include "engine/render/gl_program.h"

#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace lurk {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // One byte more than the reported length, so that a length of 0 still gives an ended, empty
    // string.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(const std::string& name, GLenum stage, const std::vector<const char*>& source) {
    const GLuint shader = glCreateShader(stage);
    // No lengths are passed, so each piece must end in a null character.
    glShaderSource(shader, static_cast<GLsizei>(source.size()), source.data(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource)
    : GlProgram(name, {vertexSource}, {fragmentSource}) {}

GlProgram::GlProgram(const std::string& name, std::initializer_list<const char*> vertexSource,
                     std::initializer_list<const char*> fragmentSource) {
    const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; it goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = infoLog(program_, true);
        // The destructor does not run for a constructor that throws, so the program is deleted
        // here.
        glDeleteProgram(program_);
        throw std::runtime_error("shader " + name + " does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

// glm stores a matrix column by column, as GL expects, so nothing is transposed.
void setUniform(GLint at, const mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m)); }
void setUniform(GLint at, const glm::mat3& m) { glUniformMatrix3fv(at, 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace lurk
