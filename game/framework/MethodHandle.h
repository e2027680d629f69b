#pragma once
// A callback bound to a target object and one of its methods, comparable by that pair. Listener
// lists of the framework (the event bus, the tracking dispatcher) keep these so that an owner can
// register `this` + a member function and later remove exactly that registration again.
//
// Three ways to make one:
//   MethodHandle<A>(this, &Foo::OnThing)      identity: the object and the member function
//   MethodHandle<A>(&FreeFunction)            identity: the function
//   MethodHandle<A>(this, "key", callable)    identity: the object and the key (lambdas)
// Binding a member function stores it by value: no allocation, and a call is one indirect jump.

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace ostra {

template <class Arg>
class MethodHandle {
public:
    MethodHandle() = default;

    /// Binds `method` of `target`.
    template <class T, class C>
    requires std::is_base_of_v<C, T> MethodHandle(T* target, void (C::*method)(Arg)) {
        C* self = target;
        target_ = self;
        kind_ = &kTypeTag<C>;
        static_assert(sizeof(method) <= kMethodBytes, "member function pointer larger than expected");
        std::memcpy(method_, &method, sizeof(method));
        invoke_ = &InvokeMember<C>;
    }

    /// Binds a free (or static member) function.
    MethodHandle(void (*function)(Arg)) {  // NOLINT: a function reads as a handle
        kind_ = &kFunctionTag;
        std::memcpy(method_, &function, sizeof(function));
        invoke_ = &InvokeFunction;
    }

    /// Binds any callable under an explicit identity: equal to another keyed handle with the same
    /// target and key.
    MethodHandle(const void* target, std::string key, std::function<void(Arg)> callable)
        : target_(const_cast<void*>(target)),
          kind_(&kKeyedTag),
          key_(std::move(key)),
          callable_(std::move(callable)) {
        invoke_ = &InvokeKeyed;
    }

    /// Calls the bound method; does nothing for an empty handle.
    void operator()(Arg arg) const {
        if (invoke_) invoke_(*this, std::forward<Arg>(arg));
    }
    /// True when something is bound.
    explicit operator bool() const { return invoke_ != nullptr && (kind_ != &kKeyedTag || callable_); }
    /// The bound object (null for free functions).
    const void* target() const { return target_; }

    /// Equal when target and method (or key) are equal.
    friend bool operator==(const MethodHandle& a, const MethodHandle& b) {
        return a.target_ == b.target_ && a.kind_ == b.kind_ &&
               std::memcmp(a.method_, b.method_, kMethodBytes) == 0 && a.key_ == b.key_;
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Invoker = void (*)(const MethodHandle&, Arg);

    // The address of one of these tells the kind of binding and, for members, the class.
    template <class C>
    static inline const char kTypeTag = 0;
    static inline const char kFunctionTag = 0;
    static inline const char kKeyedTag = 0;

    template <class C>
    static void InvokeMember(const MethodHandle& h, Arg arg) {
        void (C::*method)(Arg);
        std::memcpy(&method, h.method_, sizeof(method));
        (static_cast<C*>(h.target_)->*method)(std::forward<Arg>(arg));
    }
    static void InvokeFunction(const MethodHandle& h, Arg arg) {
        void (*function)(Arg);
        std::memcpy(&function, h.method_, sizeof(function));
        function(std::forward<Arg>(arg));
    }
    static void InvokeKeyed(const MethodHandle& h, Arg arg) {
        if (h.callable_) h.callable_(std::forward<Arg>(arg));
    }

    void* target_ = nullptr;
    const void* kind_ = nullptr;
    unsigned char method_[kMethodBytes] = {};
    Invoker invoke_ = nullptr;
    std::string key_;
    std::function<void(Arg)> callable_;
};

}  // namespace ostra
