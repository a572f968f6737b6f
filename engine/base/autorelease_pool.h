#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the pending releases of autoreleased objects and the objects whose count reached
// zero. drain() runs at the end of every frame: it performs the pending releases, then
// deletes every object that is still unreferenced (an object retained again meanwhile
// survives).
class AutoreleasePool {
  public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    bool isDraining() const { return _draining; }

  private:
    friend class Ref;
    void addDead(Ref* object);

    std::vector<Ref*> _pendingReleases;
    std::vector<Ref*> _dead;
    bool _draining = false;
};

}  // namespace engine
