// Reference counting and the auto-release pool.
#include "engine/Ref.h"

#include "engine/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::release()
{
    if (refCount_ == 0) {
        // Only reachable from the object's own destructor: deleting again would corrupt the heap.
        logLine("Ref::release(): object has no references left");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current()
{
    // Never destroyed: objects released at exit could still reach the pool.
    static AutoreleasePool* pool = new AutoreleasePool;
    return *pool;
}

void AutoreleasePool::add(Ref* object)
{
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain()
{
    // By index: a release may free an object whose destructor pools another,
    // which is then released in this same pass. clear() keeps the capacity.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->release();
    objects_.clear();
}

}  // namespace eng
