/*
 * Remembers, per take, its compact written text and a hash of its project key, so that looking for
 * the current take and saving the host state write each unchanged take only once. find matches a
 * take by its fields, starting where the previous match ended, and appends a take it does not
 * hold. findKey and entry fill in the hash or the text on first use and reuse it after that.
 */
#include "session/TakeTexts.h"

#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"

namespace rv {

namespace {

// More than the 50 takes, so that a full list stays remembered while the
// oldest is dropped and a new one kept.
constexpr std::size_t remembered = 64;

std::uint64_t textHash(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

bool sameTake(const Take& a, const Take& b)
{
    return a.time == b.time && a.automatic == b.automatic && a.generated == b.generated && a.project == b.project;
}

} // namespace

Json writeTake(const Take& take)
{
    Json entry = Json::object();
    entry.set("time", take.time.toStdString());
    entry.set("project", writeProject(take.project));
    entry.set("automatic", take.automatic);
    Json generated = Json::array();
    for (const auto& pattern : take.generated)
        generated.push(pattern ? writePattern(*pattern) : Json());
    entry.set("generated", std::move(generated));
    return entry;
}

TakeTexts::Written& TakeTexts::find(const Take& take)
{
    for (std::size_t i = 0; i < written.size(); ++i)
    {
        // Starts at next and wraps around: with 5 remembered and next at 3, positions 3, 4, 0, 1
        // and 2 are tried in that order.
        const std::size_t at = (next + i) % written.size();
        if (sameTake(written[at].take, take))
        {
            next = (at + 1) % written.size();
            return written[at];
        }
    }
    // At 64 the oldest is dropped. Erasing shifts every position, which is why next returns to 0,
    // and why a reference from an earlier find must not be kept across a later one.
    if (written.size() >= remembered)
        written.erase(written.begin());
    written.push_back(Written{take, std::nullopt, {}});
    next = 0;
    return written.back();
}

std::optional<std::size_t> TakeTexts::findKey(const std::vector<Take>& takes, const std::string& key)
{
    const std::uint64_t hash = textHash(key);
    for (std::size_t i = 0; i < takes.size(); ++i)
    {
        Written& w = find(takes[i]);
        if (!w.keyHash)
            w.keyHash = textHash(projectKey(takes[i].project).dump(-1));
        // A hash that matches is made sure of with the text itself.
        if (*w.keyHash == hash && projectKey(takes[i].project).dump(-1) == key)
            return i;
    }
    return std::nullopt;
}

const std::string& TakeTexts::entry(const Take& take)
{
    Written& w = find(take);
    if (w.entry.empty())
        w.entry = writeTake(take).dump(-1);
    return w.entry;
}

} // namespace rv
