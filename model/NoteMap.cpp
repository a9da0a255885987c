#include "model/NoteMap.h"

#include "model/Json.h"
#include "model/KeyedEntries.h"
#include "model/Library.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace rv {

namespace {

const std::string category = "mappings";
const std::string blackKeys = "black_keys";

std::string decimal(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Reads one document over the map it extends (null: none). Notes and the
// channel stay 64-bit until they are checked, so a huge value in a document is
// reported as it stands instead of wrapping into range.
DrumMapping readLayer(const Json& document, const std::string& name, const DrumMapping* base)
{
    std::vector<std::pair<std::string, std::int64_t>> notes;
    std::vector<std::pair<std::string, std::string>> pads;
    std::optional<std::string> reservation;
    std::int64_t channel = 10;
    if (base != nullptr)
    {
        for (const auto& [key, note] : base->notes)
            notes.emplace_back(key, note);
        pads = base->pads;
        reservation = base->reserved;
        channel = base->channel;
    }

    if (const Json* values = document.find("notes"))
        setEach(notes, values->asObject(), [](const Json& value) { return value.asInt(); });
    if (const Json* labels = document.find("pads"))
        setEach(pads, labels->asObject(), [](const Json& value) { return value.asString(); });

    if (const Json* reserved = document.find("reserved"))
    {
        if (reserved->kind() == Json::Kind::Null)
            reservation.reset();
        else
            reservation = reserved->asString();
    }
    if (reservation && *reservation != blackKeys)
        throw std::invalid_argument("mapping " + name + ": unknown reservation '" + *reservation + "'");

    DrumMapping mapping;
    const Json* nameValue = document.find("name");
    mapping.name = nameValue != nullptr ? nameValue->asString() : name;
    if (const Json* value = document.find("channel"))
        channel = value->asInt();
    if (const Json* value = document.find("verified"))
        mapping.verified = value->asBool();
    if (const Json* value = document.find("description"))
        mapping.description = value->asString();
    mapping.reserved = reservation;
    mapping.pads = std::move(pads);

    // Every MIDI status byte carries the channel in 4 bits: any other value
    // would turn the map's notes into other messages.
    if (channel < 1 || channel > 16)
        throw std::invalid_argument("mapping " + name + ": channel " + decimal(channel) + " out of range");
    mapping.channel = static_cast<int>(channel);

    mapping.notes.reserve(notes.size());
    for (auto& [key, note] : notes)
    {
        if (note < 0 || note > 127)
            throw std::invalid_argument("mapping " + name + ": note " + decimal(note) + " for " + key + " out of range");
        if (mapping.reserved && isBlackKey(static_cast<int>(note)))
            throw std::invalid_argument("mapping " + name + ": note " + decimal(note) + " for " + key
                                        + " is a black key, reserved for pattern switching");
        mapping.notes.emplace_back(std::move(key), static_cast<int>(note));
    }
    return mapping;
}

// Follows "extends" from the document to the map that extends nothing, then
// reads the layers from that end back up, each over the one below it; every
// base map is thus read, and checked, exactly as loading it alone would.
// `beingRead` holds the store names already on the chain: meeting one again
// ends the walk with an error instead of going round for ever.
DrumMapping readChain(const Json& document, const std::string& name, const Library& library,
                      std::vector<std::string> beingRead)
{
    std::vector<std::pair<std::string, Json>> bases; // nearest first
    const Json* current = &document;
    std::string currentName = name;
    for (;;)
    {
        current->asObject();
        const Json* extends = current->find("extends");
        if (extends == nullptr)
            break;
        const std::string base = extends->asString();
        if (std::find(beingRead.begin(), beingRead.end(), base) != beingRead.end())
            throw std::invalid_argument("mapping " + currentName + ": extends '" + base
                                        + "', which is already being read");
        beingRead.push_back(base);
        Json baseDocument = noteMapDocument(library, base);
        bases.emplace_back(base, std::move(baseDocument));
        current = &bases.back().second;
        currentName = base;
    }

    std::optional<DrumMapping> below;
    for (auto layer = bases.rbegin(); layer != bases.rend(); ++layer)
        below = readLayer(layer->second, layer->first, below ? &*below : nullptr);
    return readLayer(document, name, below ? &*below : nullptr);
}

bool isListed(const Library& library, const std::string& name)
{
    try
    {
        const Json document = noteMapDocument(library, name);
        document.asObject();
        return document.get("listed", true).asBool();
    }
    catch (const std::exception&)
    {
        // A broken document is left out of the list; loading it still reports why.
        return false;
    }
}

} // namespace

std::optional<int> DrumMapping::findNote(const std::string& lane) const
{
    for (const auto& [key, note] : notes)
        if (key == lane)
            return note;
    return std::nullopt;
}

int DrumMapping::noteForLane(const std::string& lane) const
{
    if (const auto note = findNote(lane))
        return *note;
    throw std::out_of_range("mapping '" + name + "' has no note for lane '" + lane + "'");
}

bool isBlackKey(int note)
{
    if (note < 0)
        return false;
    switch (note % 12)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
    }
}

Json noteMapDocument(const Library& library, const std::string& name)
{
    const auto text = library.find(category, name);
    if (!text)
        throw std::runtime_error("unknown note map '" + name + "'");
    return parseJson(*text);
}

DrumMapping loadNoteMap(const Library& library, const std::string& name)
{
    return readChain(noteMapDocument(library, name), name, library, {name});
}

DrumMapping parseNoteMap(const Json& document, const std::string& name, const Library& library)
{
    // The document need not be the store's text of that name (the note-map
    // window reads drafts), so only names met in the store count as being read.
    return readChain(document, name, library, {});
}

std::vector<std::string> listNoteMaps(const Library& library, bool onlyListed)
{
    auto names = library.list(category);
    if (onlyListed)
        std::erase_if(names, [&](const std::string& name) { return !isListed(library, name); });
    std::stable_partition(names.begin(), names.end(), [](const std::string& name) { return name == "gm"; });
    return names;
}

std::string noteMapLabel(const Library& library, const std::string& name)
{
    try
    {
        const Json document = noteMapDocument(library, name);
        if (const Json* label = document.find("label"))
            if (label->kind() == Json::Kind::String && !label->asString().empty())
                return label->asString();
    }
    catch (const std::exception&)
    {
    }
    return name;
}

} // namespace rv
