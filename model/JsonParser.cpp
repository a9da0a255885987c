// The reader: JSON text to a value. The text's bytes are read by JsonText;
// here they become values, made in the reader's block store, with repeated
// keys resolved and, in a large text, repeats held once.
#include "model/Json.h"
#include "model/JsonBlocks.h"
#include "model/JsonElementStack.h"
#include "model/JsonRepeats.h"
#include "model/JsonText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace rv {

namespace {

// Containers may nest this deep below the top value; one more level is refused
// so that hostile documents cannot exhaust the stack.
constexpr int maxDepth = 200;

// Objects with more pairs than this get a hash index for the duplicate-key
// check, so a document with one huge object is not read in quadratic time.
constexpr std::size_t indexedObjectSize = 16;

// An array this long whose elements begin at the bottom of the reader's
// stack, and fill at least half of it, takes the stack's vector over instead
// of a copy of it: a document of one huge array is then written to memory once.
constexpr std::size_t takeOverSize = std::size_t{1} << 16;

// A large text's elements wait first in the room kept from one large text to
// the next (JsonElementStack), or where none can be had, in a vector of as
// much room; smaller texts start small. Where the room fills, the elements
// move on to a vector with twice the room, never more than the rest of the
// text can hold (an element takes at least 2 bytes). Room for all that the
// rest could hold, at once, took eight times the rest of the text in address
// space (7 GB for a state of 881 MiB), which a host with a limit on its
// virtual memory refused where the state fitted.
constexpr std::size_t roomyText = std::size_t{1} << 20;
constexpr std::size_t memberRoom = std::size_t{1} << 16;
constexpr std::size_t smallRoom = 16;

// Texts from this size on (a host state with its takes) are read looking for
// what they repeat (JsonRepeats); what a smaller one could save is not worth
// the look-ups. Containers read from at least sharedContainerBytes of text are
// looked up among those read before; smaller ones would cost the look-up more
// than a repeat of them saves.
constexpr std::size_t sharedText = roomyText;
constexpr std::size_t sharedContainerBytes = 256;

// The pairs of one object being read, by key, once it has grown past a few:
// their positions on the reader's stack by the keys' hashes.
class KeyIndex
{
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The position of the pair whose key has this hash and passes sameKeyAt, or none.
    template <typename SameKeyAt>
    std::size_t find(std::uint64_t hash, SameKeyAt sameKeyAt) const
    {
        if (slots.empty())
            return none;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = slotBits(hash) & mask;; slot = (slot + 1) & mask)
        {
            if (slots[slot].position == none)
                return none;
            if (slots[slot].hash == hash && sameKeyAt(slots[slot].position))
                return slots[slot].position;
        }
    }

    void add(std::size_t position, std::uint64_t hash)
    {
        if ((++count) * 2 > slots.size())
            grow();
        place({position, hash});
    }

private:
    struct Slot
    {
        std::size_t position = none;
        std::uint64_t hash = 0;
    };
    std::vector<Slot> slots; // a power of two, at most half full
    std::size_t count = 0;

    void place(Slot entry)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = slotBits(entry.hash) & mask;
        while (slots[slot].position != none)
            slot = (slot + 1) & mask;
        slots[slot] = entry;
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, slots.size() * 2));
        old.swap(slots);
        for (const Slot& entry : old)
            if (entry.position != none)
                place(entry);
    }
};

class Parser
{
public:
    explicit Parser(std::string_view source)
        : text(source), textStart(source.data()), textEnd(source.data() + source.size()),
          sharing(source.size() >= sharedText), store(source.size())
    {
        if (sharing)
            repeats.emplace(store);
        makeRoom();
    }

    Json parseDocument()
    {
        text.skipWhitespace();
        Json value = readValue(0);
        text.skipWhitespace();
        if (!text.atEnd())
            JsonText::fail("trailing characters");
        return value;
    }

private:
    static constexpr std::size_t none = KeyIndex::none;

    // A pair of an object being read. Its key is made only when the object
    // closes, straight into the object's own vector: the key's bytes are the
    // text's, or (for a key with escapes) kept aside.
    struct PendingMember
    {
        std::size_t keyAt; // offset in the text, or with keptAside, in asideKeys
        std::size_t keySize;
        std::uint64_t keyHash;
        Json value;
    };
    static constexpr std::size_t keptAside = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    JsonText text;
    const char* const textStart;
    const char* const textEnd;
    // Whether repeats are looked for.
    const bool sharing;

    // Where the blocks of what is read are made.
    JsonBlockStore store;
    // Elements and pairs of the containers being read wait on these stacks,
    // and move into an exactly sized vector when their container closes: one
    // allocation per container instead of a chain of regrowths.
    JsonElementStack elementStack;
    std::vector<PendingMember> memberStack;
    std::string asideKeys;
    // With sharing, what the text repeats.
    std::optional<JsonRepeats> repeats;

    // With sharing, the look-up of a container by its text: each byte is
    // hashed once, in the innermost container long enough to be looked up
    // that holds it, and the hash of such a container takes in those of the
    // long containers inside it. A long container sets these for the one
    // holding it.
    bool longChild = false;
    std::uint64_t longChildHash = 0;
    const char* longChildStart = nullptr;

    // The hash of what a container being read holds so far.
    struct TextHash
    {
        const char* unhashed; // the bytes from here on are not in `hash` yet
        std::uint64_t hash = 0;
    };

    // First room on the stacks, by the size of the rest of the text; a stack
    // whose storage a container took over gets new room here.
    void makeRoom()
    {
        const std::size_t rest = text.rest();
        if (elementStack.vector().capacity() == 0 && !(rest >= roomyText && elementStack.useKeptRoom()))
            elementStack.vector().reserve(rest < roomyText ? smallRoom
                                                           : std::min(rest / 2 + 1, JsonElementStack::roomElements));
        if (memberStack.capacity() == 0)
            memberStack.reserve(rest < roomyText ? smallRoom : std::min(rest / 6 + 1, memberRoom));
    }

    // After an element: a long container just read ends the stretch of bytes
    // its holder hashes itself.
    void afterElement(TextHash& own)
    {
        if (!longChild)
            return;
        own.hash = mixHash(mixHash(own.hash, spanHash(own.unhashed, longChildStart)), longChildHash);
        own.unhashed = text.position();
        longChild = false;
    }

    // A container read from `start` up to here, as one read before when it
    // repeats one. The top value is the whole text: nothing else read can
    // repeat it, and its bytes are not hashed once more.
    Json closeContainer(Json container, int level, const char* start, const TextHash& own)
    {
        const auto size = static_cast<std::size_t>(text.position() - start);
        if (!sharing || level == 0 || size < sharedContainerBytes)
            return container;
        const std::uint64_t hash = mixHash(mixHash(own.hash, spanHash(own.unhashed, text.position())), size);
        longChild = true;
        longChildHash = hash;
        longChildStart = start;
        return repeats->container(std::move(container), hash, start, size);
    }

    [[gnu::always_inline]] Json readElement(int level)
    {
        // Numbers, most of a document, without the full dispatch.
        if (level <= maxDepth && text.startsNumber())
            return text.readNumber();
        return readValue(level);
    }

    // p stands on the value's first byte (whitespace before it skipped).
    Json readValue(int level)
    {
        if (level > maxDepth)
            JsonText::fail("nested too deeply");
        if (text.atEnd())
            JsonText::fail("unexpected end");
        switch (text.peek())
        {
        case '{': return readObject(level);
        case '[': return readArray(level);
        case '"': return readStringValue();
        case 't':
            if (text.spells("true"))
            {
                text.skip(4);
                return Json(true);
            }
            break;
        case 'f':
            if (text.spells("false"))
            {
                text.skip(5);
                return Json(false);
            }
            break;
        case 'n':
            if (text.spells("null"))
            {
                text.skip(4);
                return Json();
            }
            break;
        default: break;
        }
        return text.readNumber();
    }

    Json readStringValue()
    {
        const std::string_view bytes = text.readString();
        if (sharing)
            return repeats->string(bytes);
        return JsonBuilder::holding(store.make<JsonString>(bytes), Json::Kind::String);
    }

    Json readArray(int level)
    {
        const char* start = text.position();
        text.skip(1); // '['
        text.skipWhitespace();
        TextHash own{start};
        const std::size_t base = elementStack.size();
        if (text.at(']'))
        {
            text.skip(1);
            return Json::array();
        }
        for (;;)
        {
            if (elementStack.full())
                growElementStack();
            elementStack.push(readElement(level + 1));
            if (sharing)
                afterElement(own);
            if (!readSeparator(']', "expected ',' or ']'"))
                break;
        }
        return closeContainer(JsonBuilder::holding(takeElementsSince(base), Json::Kind::Array), level, start, own);
    }

    // Twice the room, or what the rest of the text can hold where that is
    // less. Out of line: see JsonElementStack::grow.
    [[gnu::noinline]] void growElementStack()
    {
        elementStack.grow(std::min(std::max(elementStack.size(), smallRoom), text.rest() / 2 + 1));
    }

    // The elements pushed since `base`, moved out of the stack shared by all
    // nesting levels into a block of their own. A long run from the bottom
    // takes the stack's storage.
    JsonArray* takeElementsSince(std::size_t base)
    {
        std::vector<Json>& stacked = elementStack.vector();
        if (base == 0 && !elementStack.inKeptRoom() && stacked.size() >= takeOverSize
            && stacked.size() * 2 >= stacked.capacity())
        {
            Json::Array taken;
            taken.swap(stacked);
            JsonArray* block = store.make<JsonArray>(std::move(taken));
            makeRoom();
            return block;
        }
        Json* const elements = elementStack.data();
        JsonArray* block = store.make<JsonArray>(std::make_move_iterator(elements + base),
                                                 std::make_move_iterator(elements + elementStack.size()));
        elementStack.truncate(base);
        return block;
    }

    std::string_view keyOf(const PendingMember& member) const
    {
        const char* bytes = (member.keyAt & keptAside) != 0 ? asideKeys.data() + (member.keyAt & ~keptAside)
                                                            : textStart + member.keyAt;
        return {bytes, member.keySize};
    }

    // Where a key's bytes stay until its object closes.
    std::size_t keepKey(std::string_view key)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(key.data());
        if (address >= reinterpret_cast<std::uintptr_t>(textStart)
            && address <= reinterpret_cast<std::uintptr_t>(textEnd))
            return static_cast<std::size_t>(key.data() - textStart);
        // Unescaped bytes, which the next string read replaces.
        const std::size_t at = asideKeys.size();
        asideKeys.append(key);
        return at | keptAside;
    }

    Json readObject(int level)
    {
        const char* start = text.position();
        text.skip(1); // '{'
        text.skipWhitespace();
        TextHash own{start};
        const std::size_t base = memberStack.size();
        if (text.at('}'))
        {
            text.skip(1);
            return Json::object();
        }
        std::optional<KeyIndex> index;
        for (;;)
        {
            if (!text.at('"'))
                JsonText::fail("expected a string");
            const std::string_view key = text.readString();
            const std::uint64_t keyHash = bytesHash(key);
            text.skipWhitespace();
            if (!text.at(':'))
                JsonText::fail("expected ':'");
            text.skip(1);
            text.skipWhitespace();

            // A repeated key keeps its first position and takes the last value.
            const auto sameKeyAt = [this, key](std::size_t i) { return keyOf(memberStack[i]) == key; };
            std::size_t position = none;
            if (index)
            {
                position = index->find(keyHash, sameKeyAt);
            }
            else
            {
                for (std::size_t i = base; i < memberStack.size(); ++i)
                    if (memberStack[i].keyHash == keyHash && sameKeyAt(i))
                    {
                        position = i;
                        break;
                    }
            }
            if (position == none)
            {
                position = memberStack.size();
                memberStack.push_back({keepKey(key), key.size(), keyHash, Json()});
                if (index)
                {
                    index->add(position, keyHash);
                }
                else if (memberStack.size() - base > indexedObjectSize)
                {
                    index.emplace();
                    for (std::size_t i = base; i < memberStack.size(); ++i)
                        index->add(i, memberStack[i].keyHash);
                }
            }
            Json value = readElement(level + 1);
            memberStack[position].value = std::move(value);
            if (sharing)
                afterElement(own);

            if (!readSeparator('}', "expected ',' or '}'"))
                break;
        }
        return closeContainer(takeMembersSince(base), level, start, own);
    }

    // The pairs pushed since `base` as an object, their keys made in place.
    Json takeMembersSince(std::size_t base)
    {
        auto* block = store.makeObject(memberStack.size() - base);
        Json object = JsonBuilder::holding(block, Json::Kind::Object);
        for (std::size_t i = base; i < memberStack.size(); ++i)
        {
            const std::string_view key = keyOf(memberStack[i]);
            // A key in the text is followed by its closing quote, a colon
            // and a value: at least 16 bytes can be read from its start
            // unless it ends near the end of the text.
            if ((memberStack[i].keyAt & keptAside) == 0 && textEnd - key.data() >= 16)
                block->members.emplace_back(key, JsonKey::Readable16{}, std::move(memberStack[i].value));
            else
                block->members.emplace_back(key, std::move(memberStack[i].value));
        }
        memberStack.resize(base);
        if (base == 0)
            asideKeys.clear();
        return object;
    }

    // After an element: true past a ',' (another element follows, whitespace
    // before it skipped), false past the closing bracket `close`.
    bool readSeparator(char close, const char* expected)
    {
        // The writer puts the comma right after the element.
        char c = text.next();
        if (c != ',')
        {
            text.skipWhitespace();
            c = text.next();
        }
        if (c == ',')
        {
            text.skip(1);
            text.skipWhitespace();
            return true;
        }
        if (c == close)
        {
            text.skip(1);
            return false;
        }
        JsonText::fail(expected);
    }
};

} // namespace

Json parseJson(std::string_view text)
{
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB
        && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    return Parser(text).parseDocument();
}

} // namespace rv
