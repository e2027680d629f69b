#pragma once
// Value helpers shared by the framework.

#include <concepts>
#include <type_traits>

namespace ostra {

/// A type whose copies share nothing with the original: copyable, and not a raw pointer that a
/// copy would merely alias.
template <class T>
concept Serializable = std::copy_constructible<T> && !std::is_pointer_v<T>;

class SystemExtension {
public:
    /// An independent copy of `source`. Types that cannot be copied whole are refused when the
    /// call is compiled.
    template <class T>
    static T DeepClone(const T& source) {
        static_assert(Serializable<T>, "The type must be serializable.");
        return T(source);
    }
};

}  // namespace ostra
