#pragma once
// A linked GLSL program. Users look their uniforms up once (uniform()) and keep the locations:
// a name lookup per draw would cost more than the draw.

#include <initializer_list>
#include <string>

#include "engine/render/gl.h"
#include "platform/math.h"

namespace lurk {

class GlProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log when that fails (the
    // sources are ours, so this is a fault of the build, not of content).
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Each stage from pieces read one after the other, so that shaders share GLSL functions.
    GlProgram(const std::string& name, std::initializer_list<const char*> vertexSource,
              std::initializer_list<const char*> fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(program_); }
    // -1 for a uniform the program does not have (GL ignores sets of -1).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

// Uniform sets of the program in use.
inline void setUniform(GLint at, int value) { glUniform1i(at, value); }
inline void setUniform(GLint at, float value) { glUniform1f(at, value); }
inline void setUniform(GLint at, const vec2& v) { glUniform2f(at, v.x, v.y); }
inline void setUniform(GLint at, const vec3& v) { glUniform3f(at, v.x, v.y, v.z); }
inline void setUniform(GLint at, const vec4& v) { glUniform4f(at, v.x, v.y, v.z, v.w); }
void setUniform(GLint at, const mat4& m);
void setUniform(GLint at, const glm::mat3& m);

}  // namespace lurk
