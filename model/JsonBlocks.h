#pragma once

// The out-of-line parts of rv::Json, for the JSON library's own files only.
#include "model/Json.h"

#include <bit>
#include <cstdint>
#include <string>
#include <utility>

namespace rv {

struct JsonString : Json::Block
{
    explicit JsonString(std::string text) : text(std::move(text)) {}
    std::string text;
};

struct JsonArray : Json::Block
{
    JsonArray() = default;
    explicit JsonArray(Json::Array elements) : elements(std::move(elements)) {}
    Json::Array elements;
};

struct JsonObject : Json::Block
{
    JsonObject() = default;
    explicit JsonObject(Json::Object members) : members(std::move(members)) {}
    Json::Object members;
};

// What the reader needs below the public interface: values made from blocks
// it has made or found, and a value's payload word (two values of one kind
// with the same word hold the same block or scalar).
class JsonBuilder
{
public:
    // Takes over one hold of the block.
    static Json holding(Json::Block* block, Json::Kind kind) { return Json(block, kind); }
    static Json::Block* blockOf(const Json& value) { return value.block(); }
    static std::uint64_t wordOf(const Json& value) { return value.word; }

    // Hold counts of blocks that no other thread can see yet (the reader's
    // own, before it returns) change without atomic instructions.
    static void holdUnshared(Json::Block* block)
    {
        block->holders.store(block->holders.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    // Lets go of a value's block (freeing it when nothing else holds it) and
    // leaves the value null.
    static void letGoUnshared(Json& value)
    {
        if (value.isHeld())
        {
            Json::Block* block = value.block();
            const std::size_t holders = block->holders.load(std::memory_order_relaxed) - 1;
            block->holders.store(holders, std::memory_order_relaxed);
            if (holders == 0)
                value.destroy();
        }
        value.type = Json::Kind::Null;
    }
};

} // namespace rv
