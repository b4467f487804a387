/*
 * Pairs a callable's address with a plain function that knows its real type. It keeps nothing
 * alive: the callable must outlive each call made through it.
 */
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace plat {

// A non-owning reference to a callable: passes a lambda down without allocating.
template <class Signature> class FunctionRef;

template <class R, class... Args> class FunctionRef<R(Args...)> {
  public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>) FunctionRef(F&& f)
    noexcept
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, Args... args) -> R {
              // Casting back to the exact type restores any const that the const_cast took off.
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

  private:
    void* object_;
    R (*call_)(void*, Args...);
};

} // namespace plat
