#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning handle to a Ref: retains on acquire, releases on reset or destruction.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _object(object) { acquire(); }
    RefPtr(const RefPtr& other) : _object(other._object) { acquire(); }
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : _object(other.get()) {
        acquire();
    }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        if (_object) {
            std::exchange(_object, nullptr)->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(_object, other._object); }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const RefPtr& other) const { return _object == other._object; }
    bool operator==(const T* other) const { return _object == other; }

  private:
    void acquire() {
        if (_object) {
            _object->retain();
        }
    }
    T* _object = nullptr;
};

// Two-phase creation for Ref factories: runs init(object) and returns the object
// autoreleased, or null when the initialiser failed (the object is then freed).
//   return createRef(new Sprite(), [&](Sprite* s) { return s->initWithFile(path); });
template <class T, class Init>
T* createRef(T* object, Init&& init) {
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
