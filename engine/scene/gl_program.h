#pragma once

#include <map>
#include <string>

#include "engine/base/ref.h"

namespace engine {

// A shader program of the headless engine: its two source files, the attribute locations
// bound before linking, and how often it was linked and used. Nothing is compiled.
class GLProgram : public Ref {
  public:
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr int VERTEX_ATTRIB_POSITION = 0;
    static constexpr int VERTEX_ATTRIB_COLOR = 1;
    static constexpr int VERTEX_ATTRIB_TEX_COORD = 2;

    // Null when either source file is not found through the file utilities' search paths.
    static GLProgram* createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile);

    const std::string& getVertexShaderFile() const { return _vertexFile; }
    const std::string& getFragmentShaderFile() const { return _fragmentFile; }

    void bindAttribLocation(const std::string& attributeName, int index);
    // -1 when the attribute was not bound.
    int getAttribLocation(const std::string& attributeName) const;
    const std::map<std::string, int>& getAttribLocations() const { return _attributes; }

    bool link();
    bool isLinked() const { return _linkCount > 0; }
    int getLinkCount() const { return _linkCount; }
    void use() { ++_useCount; }
    int getUseCount() const { return _useCount; }

  private:
    GLProgram(std::string vertexFile, std::string fragmentFile);

    std::string _vertexFile;
    std::string _fragmentFile;
    std::map<std::string, int> _attributes;
    int _linkCount = 0;
    int _useCount = 0;
};

}  // namespace engine
