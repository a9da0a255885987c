/*
 * Finds the translation keys the code passes by scanning source text, without compiling it.
 * scanSources gathers the .h and .cpp files, sorts them and reads each one. tokenize turns each
 * file into tokens. findCalls first builds the file's table of named literals with namedLiterals,
 * then resolves each call's first argument through resolve. resolve handles literals, choices and
 * names, recursing into both sides of a choice. Every function is a free inline function with no
 * shared state, so files are handled independently.
 */
#pragma once

// The keys of the translation documents as the code passes them: the first
// argument of every rv::tr and rv::trArgs call in the source, read by C++'s
// rules for string literals (adjacent literals joined, escapes decoded, the
// bytes of the source kept as written).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace translationKeys {

// One lexical unit and the line it starts on.
struct Token
{
    // Only string literals become literal. Character literals and numbers are other, and keywords
    // count as identifiers.
    enum class Kind
    {
        identifier,
        literal,
        punctuation,
        other
    };
    Kind kind = Kind::other;
    std::string text; // a literal's decoded bytes; the spelling otherwise
    // Counted from 1, as the line where the token starts.
    int line = 0;
};

// One call of rv::tr or rv::trArgs. A call whose first argument is no literal,
// no choice between literals and no named literal of the same file is left
// unresolved: keys stays empty and argument shows what the call passes.
struct CallSite
{
    std::string file; // relative to the source root, with '/'
    int line = 0;
    // The argument's tokens joined by spaces, with literals shown in quotes around their decoded
    // bytes, e.g. x ? "a" : "b".
    std::string argument;
    // One key for a plain literal, and one per branch for a choice.
    std::vector<std::string> keys;
    bool resolved = false;
};

namespace detail {

// Encodes a code point as one to four UTF-8 bytes; e.g. U+00E9: 0xE9 >> 6 = 3 gives 0xC3, 0xE9 &
// 0x3F = 0x29 gives 0xA9.
inline void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects isHex(c); the OR with 0x20 lower-cases a letter, so 'B' and 'b' both give 11.
inline int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

inline bool isIdentifierChar(char c)
{
    // Bytes of 0x80 and above count, so UTF-8 names stay one identifier. Digits are included here,
    // and tokenize excludes them as a first character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
           || (static_cast<unsigned char>(c) >= 0x80);
}

// The body of an ordinary literal between its quotes, escapes decoded.
inline std::string decodeEscapes(const std::string& body)
{
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i)
    {
        // A backslash that ends the body is kept as it is.
        if (body[i] != '\\' || i + 1 >= body.size())
        {
            out += body[i];
            continue;
        }
        const char e = body[++i];
        switch (e)
        {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        // \x takes every hex digit that follows and keeps the low byte, so "\x41" gives 'A'.
        case 'x':
        {
            unsigned value = 0;
            while (i + 1 < body.size() && isHex(body[i + 1]))
                value = value * 16 + static_cast<unsigned>(hexValue(body[++i]));
            out += static_cast<char>(value & 0xFF);
            break;
        }
        case 'u':
        case 'U':
        {
            std::uint32_t value = 0;
            const int digits = e == 'u' ? 4 : 8;
            for (int d = 0; d < digits && i + 1 < body.size() && isHex(body[i + 1]); ++d)
                value = value * 16 + static_cast<std::uint32_t>(hexValue(body[++i]));
            appendUtf8(out, value);
            break;
        }
        default:
            // Up to three octal digits: "\101" is 1*64 + 0*8 + 1 = 65, which is 'A'.
            if (e >= '0' && e <= '7')
            {
                unsigned value = static_cast<unsigned>(e - '0');
                for (int d = 1; d < 3 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7'; ++d)
                    value = value * 8 + static_cast<unsigned>(body[++i] - '0');
                out += static_cast<char>(value & 0xFF);
            }
            else
                out += e; // \\ \" \' \?
        }
    }
    return out;
}

} // namespace detail

// Comments and preprocessor lines dropped; literals with any encoding prefix,
// raw literals included, become one literal token each.
inline std::vector<Token> tokenize(const std::string& source)
{
    using namespace detail;
    std::vector<Token> tokens;
    int line = 1;
    // Stays true until the first non-blank character of a line, so '#' starts a directive only
    // there.
    bool lineStart = true;
    std::size_t i = 0;
    const auto n = source.size();
    // Returns '\0' past the end, so lookahead needs no bounds check.
    const auto at = [&](std::size_t k) { return k < n ? source[k] : '\0'; };
    const auto countLines = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k)
            line += source[k] == '\n' ? 1 : 0;
    };
    // A backslash skips the next character, so an escaped quote does not end the body. An
    // unterminated literal runs to the end of the source.
    const auto readQuoted = [&](std::size_t open, char quote) {
        // Returns the index past the closing quote; the body is [open + 1, close).
        std::size_t k = open + 1;
        while (k < n && source[k] != quote)
            k += source[k] == '\\' ? 2 : 1;
        return k + 1;
    };
    while (i < n)
    {
        const char c = source[i];
        if (c == '\n')
        {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
        {
            ++i;
            continue;
        }
        if (c == '#' && lineStart)
        {
            // A directive continues across backslash-newline, and those newlines are counted here.
            // The loop stops at the final '\n', which the next pass counts and uses to reset
            // lineStart.
            while (i < n && !(source[i] == '\n' && source[i - 1] != '\\'))
                line += source[i++] == '\n' ? 1 : 0;
            continue;
        }
        lineStart = false;
        if (c == '/' && at(i + 1) == '/')
        {
            // Stops before the newline so the newline branch counts it.
            while (i < n && source[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && at(i + 1) == '*')
        {
            // An unterminated block comment swallows the rest of the source; its newlines still
            // advance line.
            const auto end = source.find("*/", i + 2);
            const auto stop = end == std::string::npos ? n : end + 2;
            countLines(i, stop);
            i = stop;
            continue;
        }
        if (isIdentifierChar(c) && !(c >= '0' && c <= '9'))
        {
            std::size_t k = i;
            while (k < n && isIdentifierChar(source[k]))
                ++k;
            const std::string word = source.substr(i, k - i);
            // A prefix counts only when a quote follows at once. Otherwise the word is an ordinary
            // identifier, such as a variable named u.
            const bool prefix = word == "u8" || word == "u" || word == "U" || word == "L";
            const bool rawPrefix = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
            if ((prefix || rawPrefix) && at(k) == '"')
            {
                if (rawPrefix)
                {
                    // The delimiter is the text between the quote and '(', e.g. R"x(a)x" gives
                    // ")x\"" and body "a". The body is taken raw, without escape decoding.
                    const auto open = source.find('(', k + 1);
                    const std::string delimiter = ")" + source.substr(k + 1, open - k - 1) + "\"";
                    const auto close = source.find(delimiter, open + 1);
                    const auto stop = close == std::string::npos ? n : close;
                    tokens.push_back({Token::Kind::literal, source.substr(open + 1, stop - open - 1), line});
                    // The min keeps i within the source when the closing delimiter is missing.
                    const auto next = std::min(n, stop + delimiter.size());
                    countLines(i, next);
                    i = next;
                }
                else
                {
                    const auto next = readQuoted(k, '"');
                    tokens.push_back({Token::Kind::literal, decodeEscapes(source.substr(k + 1, next - k - 2)), line});
                    i = next;
                }
                continue;
            }
            tokens.push_back({Token::Kind::identifier, word, line});
            i = k;
            continue;
        }
        if (c >= '0' && c <= '9')
        {
            std::size_t k = i;
            // A number token takes letters, '.', digit separators and a sign after e, E or p, so
            // 1e-5 stays one token.
            while (k < n
                   && (isIdentifierChar(source[k]) || source[k] == '.' || source[k] == '\''
                       || ((source[k] == '+' || source[k] == '-')
                           && (source[k - 1] == 'e' || source[k - 1] == 'E' || source[k - 1] == 'p'))))
                ++k;
            tokens.push_back({Token::Kind::other, source.substr(i, k - i), line});
            i = k;
            continue;
        }
        if (c == '"')
        {
            const auto next = readQuoted(i, '"');
            tokens.push_back({Token::Kind::literal, decodeEscapes(source.substr(i + 1, next - i - 2)), line});
            i = next;
            continue;
        }
        // Kept whole as other, so a '"' inside a character literal does not open a string.
        if (c == '\'')
        {
            const auto next = readQuoted(i, '\'');
            tokens.push_back({Token::Kind::other, source.substr(i, next - i), line});
            i = next;
            continue;
        }
        // :: and -> are single tokens so findCalls can tell rv:: qualification and member access
        // apart. Every other punctuation character, including '?' and ':', is a token of its own.
        if ((c == ':' && at(i + 1) == ':') || (c == '-' && at(i + 1) == '>'))
        {
            tokens.push_back({Token::Kind::punctuation, source.substr(i, 2), line});
            i += 2;
            continue;
        }
        tokens.push_back({Token::Kind::punctuation, std::string(1, c), line});
        ++i;
    }
    return tokens;
}

namespace detail {

inline bool isPunct(const Token& t, const char* text)
{
    return t.kind == Token::Kind::punctuation && t.text == text;
}

inline bool opens(const Token& t)
{
    return isPunct(t, "(") || isPunct(t, "[") || isPunct(t, "{");
}

inline bool closes(const Token& t)
{
    return isPunct(t, ")") || isPunct(t, "]") || isPunct(t, "}");
}

using NamedTexts = std::map<std::string, std::vector<std::string>>;

bool resolve(std::vector<Token> expression, const NamedTexts& named, std::vector<std::string>& keys);

// Named texts of a file: `name = "..." "...";` (or `name[] = ...`, or a choice
// between literals). A name given two different values is left out, so a
// call using it stays unresolved.
inline NamedTexts namedLiterals(const std::vector<Token>& tokens)
{
    NamedTexts named;
    std::set<std::string> ambiguous;
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].kind != Token::Kind::identifier)
            continue;
        std::size_t k = i + 1;
        // Allows an array declarator such as name[] = "...".
        if (k + 1 < tokens.size() && isPunct(tokens[k], "[") && isPunct(tokens[k + 1], "]"))
            k += 2;
        if (k >= tokens.size() || !isPunct(tokens[k], "="))
            continue;
        std::vector<Token> expression;
        int depth = 0;
        std::size_t j = k + 1;
        for (; j < tokens.size(); ++j)
        {
            // A top-level comma ends the value too, so a = "x", b = "y" gives two names. A
            // negative depth means the brackets around the assignment have closed, as in f(x =
            // "a").
            if (depth == 0 && (isPunct(tokens[j], ";") || isPunct(tokens[j], ",")))
                break;
            depth += opens(tokens[j]) ? 1 : closes(tokens[j]) ? -1 : 0;
            if (depth < 0)
                break;
            expression.push_back(tokens[j]);
        }
        std::vector<std::string> texts;
        // Resolved against an empty table, so a name defined by another name is not followed.
        if (j >= tokens.size() || !(isPunct(tokens[j], ";") || isPunct(tokens[j], ","))
            || !resolve(expression, {}, texts))
            continue;
        // The first value is kept. A later identical value is harmless, and a different one marks
        // the name.
        const auto [found, added] = named.emplace(tokens[i].text, texts);
        if (!added && found->second != texts)
            ambiguous.insert(tokens[i].text);
    }
    // Erased only after the loop, so a later assignment cannot add the name back.
    for (const auto& name : ambiguous)
        named.erase(name);
    return named;
}

// The keys an argument expression stands for: literals, a choice between two
// resolvable branches, or a named literal of the file. False when it is none of these.
inline bool resolve(std::vector<Token> expression, const NamedTexts& named, std::vector<std::string>& keys)
{
    // Drops matching outer parentheses repeatedly, so (("a")) becomes "a".
    while (expression.size() >= 2 && isPunct(expression.front(), "(") && isPunct(expression.back(), ")"))
        expression = std::vector<Token>(expression.begin() + 1, expression.end() - 1);
    if (expression.empty())
        return false;

    bool allLiterals = true;
    for (const auto& t : expression)
        allLiterals = allLiterals && t.kind == Token::Kind::literal;
    // Adjacent literals are joined, as the compiler does: "ab" "cd" gives the key "abcd".
    if (allLiterals)
    {
        std::string key;
        for (const auto& t : expression)
            key += t.text;
        keys.push_back(key);
        return true;
    }

    // cond ? a : b, split at the top level
    int depth = 0;
    std::size_t question = 0;
    // Index 0 also means not found, since an expression cannot begin with its condition's '?'.
    for (std::size_t i = 0; i < expression.size() && question == 0; ++i)
    {
        depth += opens(expression[i]) ? 1 : closes(expression[i]) ? -1 : 0;
        if (depth == 0 && isPunct(expression[i], "?"))
            question = i;
    }
    if (question > 0)
    {
        // Skips the colons of choices nested in the true branch. In a ? b ? c : d : e, the first
        // ':' lowers nested from 1 to 0 and the second one splits, leaving b ? c : d to the
        // recursive call.
        int nested = 0;
        depth = 0;
        for (std::size_t i = question + 1; i < expression.size(); ++i)
        {
            depth += opens(expression[i]) ? 1 : closes(expression[i]) ? -1 : 0;
            if (depth != 0)
                continue;
            if (isPunct(expression[i], "?"))
                ++nested;
            else if (isPunct(expression[i], ":") && nested-- == 0)
            {
                const std::vector<Token> whenTrue(expression.begin() + static_cast<std::ptrdiff_t>(question) + 1,
                                                  expression.begin() + static_cast<std::ptrdiff_t>(i));
                const std::vector<Token> whenFalse(expression.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                                   expression.end());
                // Both branches collect into a local list, so a failure adds nothing to keys.
                std::vector<std::string> both;
                if (!resolve(whenTrue, named, both) || !resolve(whenFalse, named, both))
                    return false;
                keys.insert(keys.end(), both.begin(), both.end());
                return true;
            }
        }
        return false;
    }

    // A lone identifier adds all the keys of its named literal.
    if (expression.size() == 1 && expression.front().kind == Token::Kind::identifier)
        if (const auto found = named.find(expression.front().text); found != named.end())
        {
            keys.insert(keys.end(), found->second.begin(), found->second.end());
            return true;
        }
    return false;
}

inline std::string spell(const std::vector<Token>& expression)
{
    std::string text;
    for (const auto& t : expression)
        text += (text.empty() ? "" : " ") + (t.kind == Token::Kind::literal ? "\"" + t.text + "\"" : t.text);
    return text;
}

} // namespace detail

// Every call of tr or trArgs (bare or as rv::tr) in one file's tokens. A name
// after a type (a declaration) or after . or -> (another object's member) is no call.
inline std::vector<CallSite> findCalls(const std::string& file, const std::vector<Token>& tokens)
{
    using namespace detail;
    const auto named = namedLiterals(tokens);
    std::vector<CallSite> calls;
    // The bound guarantees a token after the name to test for '('.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    {
        const Token& t = tokens[i];
        if (t.kind != Token::Kind::identifier || (t.text != "tr" && t.text != "trArgs") || !isPunct(tokens[i + 1], "("))
            continue;
        if (i > 0)
        {
            const Token& before = tokens[i - 1];
            if (isPunct(before, ".") || isPunct(before, "->"))
                continue;
            // Only rv:: qualification is accepted; another scope's tr is skipped.
            if (isPunct(before, "::") && (i < 2 || tokens[i - 2].text != "rv"))
                continue;
            // An identifier before the name means a declaration, such as String tr(. The
            // exceptions are keywords that can come before an expression.
            if (before.kind == Token::Kind::identifier && before.text != "return" && before.text != "else"
                && before.text != "co_return" && before.text != "throw")
                continue;
        }
        int depth = 0;
        std::vector<Token> argument;
        // The argument is every token up to the first top-level ',' or ')', so only the first
        // argument is read.
        for (std::size_t k = i + 2; k < tokens.size(); ++k)
        {
            if (depth == 0 && (isPunct(tokens[k], ",") || isPunct(tokens[k], ")")))
                break;
            depth += opens(tokens[k]) ? 1 : closes(tokens[k]) ? -1 : 0;
            argument.push_back(tokens[k]);
        }
        // The relative path keeps results independent of where the sources sit.
        CallSite call{file, t.line, spell(argument), {}, false};
        call.resolved = resolve(argument, named, call.keys);
        // Keeps keys empty for an unresolved call, as CallSite describes.
        if (!call.resolved)
            call.keys.clear();
        calls.push_back(std::move(call));
    }
    return calls;
}

inline std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as written. A '\r' from CRLF line ends is skipped later as
    // whitespace.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The calls of every .h and .cpp file below the given folders of root, in
// path order.
inline std::vector<CallSite> scanSources(const std::filesystem::path& root, const std::vector<std::string>& folders)
{
    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                files.push_back(entry.path());
    // Sorting makes the order independent of directory iteration order, which the standard leaves
    // unspecified.
    std::sort(files.begin(), files.end());
    std::vector<CallSite> calls;
    for (const auto& path : files)
    {
        // generic_string gives '/' separators on every platform, as CallSite::file expects.
        const auto found = findCalls(std::filesystem::relative(path, root).generic_string(), tokenize(readFile(path)));
        calls.insert(calls.end(), found.begin(), found.end());
    }
    return calls;
}

} // namespace translationKeys
