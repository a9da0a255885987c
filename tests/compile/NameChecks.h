#pragma once

// What the programs of names share. Each program is built and linked, never
// run: a name that is renamed, or whose signature changes, fails its compile
// with the name in the message, and a function whose definition is removed
// fails its link, since every function is kept by address (or called by its
// qualified name) in a function of the program that nothing calls.

#include <type_traits>

namespace rv::names {

template <typename Want, typename Got>
constexpr bool is = std::is_same_v<Want, Got>;

// A value of the type, for unevaluated expressions only.
template <typename T>
T& a();

// Keeps the function of exactly that signature in the program: its address
// (the overload of that type, for an overloaded name) is stored where the
// optimiser must leave it, so the linker needs its definition. A pointer to a
// virtual member holds no address: call those by their qualified name.
template <typename Want>
inline volatile Want kept{};

template <typename Want>
void keep(Want function)
{
    kept<Want> = function;
}

} // namespace rv::names
