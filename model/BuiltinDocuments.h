#pragma once

#include <cstddef>
#include <span>

namespace rv {

class Library;

// One built-in document; the text is taken by its length.
struct BuiltinDocument
{
    const char* category;
    const char* name;
    const char* text;
    std::size_t length;
};

// The documents under resources/, by category then name in ascending byte order.
// Defined by the generated source of the rv_resources library.
std::span<const BuiltinDocument> builtinDocuments();

// Adds every built-in document to the store, in table order.
void addBuiltinDocuments(Library& library);

} // namespace rv
