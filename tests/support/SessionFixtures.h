#pragma once

// A real session over a document store, with its own motif-library folder and
// the status lines it shows collected.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"
#include "support/TestFolders.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace rv::test {

// The built-in documents, less the ones named, plus user documents laid over them.
inline Library makeLibrary(const std::set<std::pair<std::string, std::string>>& without = {},
                           const std::vector<std::tuple<std::string, std::string, std::string>>& user = {})
{
    Library library;
    for (const auto& document : builtinDocuments())
        if (without.count({document.category, document.name}) == 0)
            library.add(document.category, document.name, std::string(document.text, document.length));
    for (const auto& [category, name, text] : user)
        library.add(category, name, text);
    return library;
}

inline Library builtins()
{
    return makeLibrary();
}

struct Fixture
{
    Library library;
    Engine engine;
    std::unique_ptr<Session> session;
    std::vector<juce::String> messages;

    explicit Fixture(Library lib = builtins(), juce::File folder = freshFolder("user")) : library(std::move(lib))
    {
        session = std::make_unique<Session>(library, engine, folder);
        session->onMessage = [this](const juce::String& text) { messages.push_back(text); };
    }
};

} // namespace rv::test
