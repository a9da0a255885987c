#pragma once

#include "model/Json.h"
#include "session/Session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rv {

// A take as the host state writes it: "time", "project", "automatic", "generated".
Json writeTake(const Take& take);

// The written forms of the kept takes, remembered while a take stays as it
// is: looking for the current take and saving the host state would otherwise
// write up to 50 projects each time.
class TakeTexts
{
public:
    // The first of the takes whose projectKey, as compact text, is key. Texts
    // of the one writer compare as the documents do: its keys come in a fixed
    // order, numbers in one form. Only a hash of each take's key is kept: a
    // take of a long frozen song writes megabytes, and its entry is kept already.
    std::optional<std::size_t> findKey(const std::vector<Take>& takes, const std::string& key);
    // writeTake of the take as compact text.
    const std::string& entry(const Take& take);

private:
    struct Written
    {
        Take take;
        std::optional<std::uint64_t> keyHash;
        std::string entry;
    };
    Written& find(const Take& take);

    std::vector<Written> written;
    std::size_t next = 0; // where the next lookup starts: takes are read in order
};

} // namespace rv
