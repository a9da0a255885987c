// Linked with IsolatedHome.cpp into the test programs: every test starts in a
// home of its own, so the settings one test stores (theme, language, window
// size) never reach the next, and a test gives the same verdict whether it
// runs alone or with all the others in one process.
#include "IsolatedHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PerTestHome : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        // Numbered, not named: parameterised test names hold slashes.
        rv::test::useHomeIn(rv::test::isolatedRoot() / ("test-" + std::to_string(++count)));
    }

    int count = 0;
};

[[maybe_unused]] const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestHome);
    return true;
}();

} // namespace
