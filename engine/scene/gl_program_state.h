#pragma once

#include <array>
#include <map>
#include <string>
#include <variant>

#include "engine/base/geometry.h"
#include "engine/base/property_list.h"
#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/gl_program.h"

namespace engine {

using UniformVec4 = std::array<float, 4>;
using UniformValue = std::variant<int, float, Vec2, Vec3, UniformVec4>;

// A program with the uniform values one node draws it with. Nodes keep their own state, so
// two sprites can share a program with different values.
class GLProgramState : public Ref {
  public:
    // Null when the program is null.
    static GLProgramState* create(GLProgram* program);

    GLProgram* getGLProgram() const { return _program.get(); }

    void setUniformInt(const std::string& name, int value) { _uniforms[name] = value; }
    void setUniformFloat(const std::string& name, float value) { _uniforms[name] = value; }
    void setUniformVec2(const std::string& name, const Vec2& value) { _uniforms[name] = value; }
    void setUniformVec3(const std::string& name, const Vec3& value) { _uniforms[name] = value; }
    void setUniformVec4(const std::string& name, const UniformVec4& value) {
        _uniforms[name] = value;
    }
    // Null when the uniform was never set.
    const UniformValue* getUniform(const std::string& name) const;
    const std::map<std::string, UniformValue>& getUniforms() const { return _uniforms; }

    // "<vertex file> + <fragment file>", and each uniform as "uniform <name>".
    void describe(PropertyList& properties) const;

  private:
    explicit GLProgramState(GLProgram* program) : _program(program) {}

    RefPtr<GLProgram> _program;
    std::map<std::string, UniformValue> _uniforms;
};

}  // namespace engine
