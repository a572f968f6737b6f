/*
 * Keeps a non-owning pointer to the most recently constructed Application, cleared only when that
 * same object is destroyed.
 */
#include "engine/runtime/application.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
}

Application::Application() {
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this) {
        gApplication = nullptr;
    }
}

Application* Application::getInstance() {
    return gApplication;
}

}  // namespace engine
