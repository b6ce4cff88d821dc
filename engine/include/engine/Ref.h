// Reference counting for engine objects.
//
// Every engine object (nodes, actions, sprite frames, textures, records the
// game keeps) derives from Ref. A new object starts with one reference owned by
// whoever made it. Factories hand that reference to the auto-release pool
// (`autorelease()`), which drops it when the pool is drained at the end of the
// frame: an object nobody retained by then is freed.
//
// What a class keeps, it holds through RefPtr<T>, which retains on copy and
// releases on destruction, so nothing pairs retain/release by hand.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Takes one more reference; each must be given back with release() (RefPtr does both).
    void retain() { ++refCount_; }
    // Drops one reference; deletes the object when the last one goes. Releasing
    // more often than retained is the caller's fault and cannot be caught once
    // the object is gone; only a release from the object's own destructor
    // (its count already 0) is logged and ignored rather than deleting twice.
    void release();
    // Hands one reference to the current auto-release pool; returns this.
    Ref* autorelease();
    // References held, the pool's included; for tests and diagnostics.
    unsigned refCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

// Holds the references handed over by autorelease() until drain().
// The director drains the pool once per frame, after the frame's work.
class AutoreleasePool {
public:
    // The process's one pool; never destroyed.
    static AutoreleasePool& current();
    // Takes over one reference of `object`; null is ignored.
    void add(Ref* object);
    // Releases every pooled reference (objects pooled while draining are
    // released in the same call).
    void drain();
    // References waiting for the next drain.
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart handle: retains what it points to, releases on reset/destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p)
    {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get())
    {}
    ~RefPtr()
    {
        if (p_) p_->release();
    }

    RefPtr& operator=(RefPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    // Retains `p`, then releases what was held (so resetting to the same object is safe).
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Wraps a freshly made object (reference count 1) without an extra retain.
template <class T>
RefPtr<T> adopt(T* p)
{
    RefPtr<T> r(p);
    if (p) p->release();
    return r;
}

// Runs `init` on a new object, then auto-releases it; deletes it and returns
// null when `init` returns false. Factories call eng::create (below) instead.
template <class T, class Init>
T* makeAutoreleased(T* object, Init&& init)
{
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

namespace detail {
template <class T, class = void>
struct HasInit : std::false_type {};
template <class T>
struct HasInit<T, std::void_t<decltype(std::declval<T&>().init())>> : std::true_type {};
}  // namespace detail

// The factory every engine and game class uses: a new, auto-released T, set
// up by its init() (when it has one); null when init() returns false.
//   static Layer* create() { return eng::create<Layer>(); }
template <class T>
T* create()
{
    if constexpr (detail::HasInit<T>::value)
        return makeAutoreleased(new T, [](T* t) { return t->init(); });
    else
        return makeAutoreleased(new T, [](T*) { return true; });
}

// The same with another set-up: a member such as &Sprite::initWithSpriteFrame
// or a callable taking T*, given `args`; null when it returns false.
//   eng::create<Sprite>(&Sprite::initWithSpriteFrame, frame)
template <class T, class SetUp, class... Args>
T* create(SetUp&& setUp, Args&&... args)
{
    return makeAutoreleased(
        new T, [&](T* t) { return std::invoke(std::forward<SetUp>(setUp), t, std::forward<Args>(args)...); });
}

}  // namespace eng
