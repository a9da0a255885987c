#pragma once

// What the name checks of the layers share. Each is a program that is built
// and never run: its static_asserts hold the names and types the code is
// written against, and its functions keep every function it names by address,
// so that a declaration that goes away fails the compile, and a definition
// that goes away fails the link, with the name in the message. Some programs
// call those functions from their main; in the others (NamesMain.cpp) main
// returns at once and nothing calls them, which keeps them all the same: a
// function defined in a program's own files is compiled and linked whether
// or not it is called.
#include <type_traits>
#include <utility>

namespace rv::names {

template <typename Want, typename Got>
constexpr bool is = std::is_same_v<Want, Got>;

// A value of the type, for unevaluated expressions.
template <typename T>
T& a();

template <typename Pointer>
inline volatile Pointer kept{};

// Keeps a function, member function or object by its address. The explicit
// Pointer type picks the overload and is the signature checked.
template <typename Pointer>
void keep(Pointer pointer)
{
    kept<Pointer> = pointer;
}

// Keeps a member function that the class declares itself, an override for
// one: Pointer must be the type of its address exactly, where keep would take
// the base's member as well.
template <typename Pointer, typename Got>
void keepOwn(Got pointer)
{
    static_assert(is<Pointer, Got>, "declared in another class, or with another signature");
    keep<Pointer>(pointer);
}

// Keeps T's constructor from Args, and T's destructor.
template <typename T, typename... Args>
void keepConstructor()
{
    static_assert(std::is_constructible_v<T, Args...>);
    keep<void (*)(Args...)>([](Args... args) { T made(std::forward<Args>(args)...); });
}

// The same by the kind of name kept, the signature given without the pointer:
// a free function, a member function (const and noexcept included), and a
// table or constant of exactly that type.
template <typename Signature>
void function(Signature* address)
{
    keep<Signature*>(address);
}

template <typename Signature, typename Class>
void method(Signature Class::*address)
{
    keep<Signature Class::*>(address);
}

template <typename T>
void object(const T* address)
{
    keep<const T*>(address);
}

} // namespace rv::names
