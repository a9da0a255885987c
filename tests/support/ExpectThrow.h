#pragma once

// Checks of the errors a call throws: its exact type and its exact message,
// since callers and users read both.

#include "model/Json.h"

#include <gtest/gtest.h>

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <utility>

namespace rv::test {

// Expects `call` to throw an `Error` whose message is exactly `message`. A call
// that returns fails the test at the caller's line; one that throws another
// type fails it too, as the exception leaves the test.
template <typename Error, typename Call>
void expectThrow(Call&& call, const std::string& message,
                 const std::source_location& where = std::source_location::current())
{
    const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "expected error");
    try
    {
        std::forward<Call>(call)();
    }
    catch (const Error& error)
    {
        EXPECT_EQ(std::string(error.what()), message);
        return;
    }
    ADD_FAILURE() << "no error, expected: " << message;
}

// "<kind>: <message>" of what `call` throws, or "ok" when it returns, so one
// table can hold accepted input and every kind of refusal: the kind tells the
// JSON library's shape errors from limits, bad values and missing files.
inline std::string outcomeOf(const std::function<void()>& call)
{
    try
    {
        call();
        return "ok";
    }
    catch (const rv::JsonError& error)
    {
        return std::string("JsonError: ") + error.what();
    }
    catch (const std::out_of_range& error)
    {
        return std::string("out_of_range: ") + error.what();
    }
    catch (const std::invalid_argument& error)
    {
        return std::string("invalid_argument: ") + error.what();
    }
    catch (const std::runtime_error& error)
    {
        return std::string("runtime_error: ") + error.what();
    }
}

} // namespace rv::test
