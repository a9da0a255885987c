// What the name programs share: checks of a type, and ways to take the
// address of a function, a constructor or a table so that the linker needs
// its definition. The programs are built, never run: a name that is renamed,
// whose type changes, or whose definition is gone breaks the build, and the
// compiler's or the linker's message names it.
#pragma once

#include <type_traits>
#include <utility>

namespace rv::names {

template <typename Want, typename Got>
constexpr bool is = std::is_same_v<Want, Got>;

// A const value of the type, for unevaluated calls.
template <typename T>
const T& a();

// A changeable value of the type, for unevaluated calls.
template <typename T>
T& some();

// The function of exactly that signature (an overload is picked by it),
// written into memory the compiler must keep.
template <typename Signature>
void function(Signature* address)
{
    [[maybe_unused]] Signature* volatile kept = address;
}

// The member function of exactly that signature, const and noexcept included.
template <typename Signature, typename Class>
void method(Signature Class::*address)
{
    [[maybe_unused]] Signature Class::*volatile kept = address;
}

// The table or constant of exactly that type.
template <typename T>
void object(const T* address)
{
    [[maybe_unused]] const T* volatile kept = address;
}

// The constructor of T from these arguments: a function that calls it is kept.
template <typename T, typename... Arguments>
void constructor()
{
    static_assert(std::is_constructible_v<T, Arguments...>);
    function<T(Arguments...)>([](Arguments... arguments) { return T(std::forward<Arguments>(arguments)...); });
}

} // namespace rv::names
