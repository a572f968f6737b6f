/*
 * Pairs a shared program with one set of named uniform values and turns both into readable
 * properties. The typed setters all write into one map of variants, so setting a name again
 * replaces the value and, if need be, its type. getUniform reads from that map and describe prints
 * it.
 */
#include "engine/scene/gl_program_state.h"

#include "engine/scene/describe_format.h"

namespace engine {

namespace {

// std::visit picks the overload for the type the variant holds, so a new type in UniformValue
// needs its own overload here.
std::string formatUniform(const UniformValue& value) {
    struct Formatter {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return formatNumber(v); }
        std::string operator()(const Vec2& v) const { return formatVec2(v); }
        std::string operator()(const Vec3& v) const {
            return std::string("(")
                .append(formatNumber(v.x))
                .append(", ")
                .append(formatNumber(v.y))
                .append(", ")
                .append(formatNumber(v.z))
                .append(")");
        }
        std::string operator()(const UniformVec4& v) const {
            return std::string("(")
                .append(formatNumber(v[0]))
                .append(", ")
                .append(formatNumber(v[1]))
                .append(", ")
                .append(formatNumber(v[2]))
                .append(", ")
                .append(formatNumber(v[3]))
                .append(")");
        }
    };
    return std::visit(Formatter{}, value);
}

}  // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    return createRef(new GLProgramState(program), [](GLProgramState*) { return true; });
}

// The pointer leads into the map: adding other uniforms leaves it valid, and setting the same name
// again changes the value behind it.
const UniformValue* GLProgramState::getUniform(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

void GLProgramState::describe(PropertyList& properties) const {
    properties.emplace_back(
        "program", _program->getVertexShaderFile() + " + " + _program->getFragmentShaderFile());
    // The map is sorted by name, so the listing does not depend on the order the uniforms were set
    // in.
    for (const auto& [name, value] : _uniforms) {
        properties.emplace_back(std::string("uniform ").append(name), formatUniform(value));
    }
}

}  // namespace engine
