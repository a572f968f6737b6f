#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count shared by nodes, actions, requests and widgets.
// A new object starts with a count of one. Objects whose count falls to zero are not
// deleted at once: they are handed to the AutoreleasePool and deleted when it drains at
// the end of the frame, so an object may release itself inside its own callback.
// Refs belong to the main thread.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    // Schedules one release for the next drain of the pool; returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _referenceCount; }

    // Objects alive right now (for leak checks in tests).
    static int64_t liveObjectCount();

  protected:
    Ref();
    virtual ~Ref();

  private:
    friend class AutoreleasePool;
    uint32_t _referenceCount = 1;
    bool _awaitingDeletion = false;
};

}  // namespace engine
