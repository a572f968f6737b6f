/*
 * Holds a shader program as plain data: the factory hands out a program only when both source
 * files exist, attribute names map to indices, and linking or using it only raises a counter, so
 * isLinked turns true at the first link call.
 */
#include "engine/scene/gl_program.h"

#include <utility>

#include "engine/base/ref_ptr.h"
#include "engine/storage/file_utils.h"

namespace engine {

GLProgram::GLProgram(std::string vertexFile, std::string fragmentFile)
    : _vertexFile(std::move(vertexFile)), _fragmentFile(std::move(fragmentFile)) {}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(vertexFile) || !files->isFileExist(fragmentFile)) {
        return nullptr;
    }
    return createRef(new GLProgram(vertexFile, fragmentFile), [](GLProgram*) { return true; });
}

void GLProgram::bindAttribLocation(const std::string& attributeName, int index) {
    // Binding a name again replaces its index, also after link, which does not freeze the map.
    _attributes[attributeName] = index;
}

int GLProgram::getAttribLocation(const std::string& attributeName) const {
    auto it = _attributes.find(attributeName);
    return it == _attributes.end() ? -1 : it->second;
}

bool GLProgram::link() {
    ++_linkCount;
    return true;
}

}  // namespace engine
