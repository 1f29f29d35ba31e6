// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
// The interpreter's lexical helpers and its tokenising parser.
#include "tests/script/reference/ScriptInterpreterInternals.h"

#include "tests/script/reference/ScriptDiagnostic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace scriptreference {

namespace {

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Removes and returns the leading run of characters that pass the test.
template <typename Test> std::string_view TakeWhile(std::string_view& text, Test test)
{
    size_t n = 0;
    while (n < text.size() && test(text[n]))
        ++n;
    std::string_view taken = text.substr(0, n);
    text.remove_prefix(n);
    return taken;
}

bool IsLetterOrMark(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == ':';
}

// What TakeVariableReference moves to its result, which is always the text
// it removes, in order.
std::string_view TakeReference(std::string_view& text, bool* cutOff)
{
    size_t n = 0;
    while (n < text.size() && (IsLetterOrMark(text[n]) || text[n] == '[')) {
        while (n < text.size() && text[n] == '[') {
            ++n;
            while (n < text.size() && IsNumberChar(text[n]))
                ++n;
        }
        if (n == text.size()) {
            if (cutOff)
                *cutOff = true;
            break;
        }
        ++n;
    }
    std::string_view taken = text.substr(0, n);
    text.remove_prefix(n);
    return taken;
}

// The first entry of scriptOperators that the text starts with, or
// operatorCount.
int MatchOperator(std::string_view text)
{
    int op = 0;
    for (; op < ScriptToken::operatorCount; ++op) {
        const char* symbol = scriptOperators[op];
        if (text[0] == symbol[0] && (!symbol[1] || (text.size() > 1 && text[1] == symbol[1])))
            break;
    }
    return op;
}

// Index just past the string literal that starts at text[at] (a double
// quote), or the end of the text when it is not closed.
size_t SkipString(std::string_view text, size_t at)
{
    size_t i = at + 1;
    while (i < text.size()) {
        if (text[i] == '"')
            return i + 1;
        i += text[i] == '\'' ? 2 : 1;
    }
    return text.size();
}

// The text between "(" at the front and its matching ")", found by counting
// parentheses outside string literals; when they are never closed, the rest
// less its last character. The text continues after the scanned stretch.
std::string_view TakeParenthesised(std::string_view& text)
{
    size_t i = 1;
    int open = 1;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            i = SkipString(text, i);
            continue;
        }
        ++i;
        if (c == '(')
            ++open;
        else if (c == ')' && --open == 0)
            break;
    }
    std::string_view inside = i >= 2 ? text.substr(1, i - 2) : std::string_view();
    text.remove_prefix(i);
    return inside;
}

// Splits at the commas that stand outside string literals and nested
// parentheses.
std::vector<std::string_view> SplitParts(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    int open = 0;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"') {
            i = SkipString(text, i);
            continue;
        }
        if (c == '(')
            ++open;
        else if (c == ')')
            --open;
        else if (c == ',' && open == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    parts.push_back(text.substr(start));
    if (parts.size() == 1 && ScriptInterpreter::IsAllWhiteSpace(parts[0]))
        parts.clear();
    return parts;
}

// What the stream extraction of a float reads from number characters: an
// optional leading minus, then digits with at most one point, converted
// once; a number past the float range reads as the largest float of its
// sign. False when there is no digit.
bool ReadFloat(std::string_view digits, float& value)
{
    size_t n = digits.size() > 0 && digits[0] == '-' ? 1 : 0;
    bool point = false, digit = false;
    for (; n < digits.size(); ++n) {
        char c = digits[n];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit)
        return false;
    std::string number(digits.substr(0, n));
    value = std::strtof(number.c_str(), nullptr);
    if (std::isinf(value))
        value = std::copysign(std::numeric_limits<float>::max(), value);
    return true;
}

// The literal that number characters read as: a single-precision float, an
// integer when it is whole and in range. False when no digit could be read.
bool ReadNumber(std::string_view digits, ScriptValue& literal)
{
    // Up to seven digits read exactly as a whole float would: no conversion
    // needed.
    size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
    if (digits.size() > sign && digits.size() - sign <= 7) {
        int32_t whole = 0;
        size_t i = sign;
        for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
            whole = whole * 10 + (digits[i] - '0');
        if (i == digits.size()) {
            literal.SetInt(sign ? -whole : whole);
            return true;
        }
    }
    float value = 0.0f;
    if (!ReadFloat(digits, value))
        return false;
    if (std::isfinite(value) && value == std::trunc(value) && value >= -2147483648.0f && value < 2147483648.0f)
        literal.SetInt(static_cast<int32_t>(value));
    else
        literal.SetFloat(value);
    return true;
}

} // namespace

bool ScriptInterpreter::StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool ScriptInterpreter::Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool ScriptInterpreter::IsNumberStart(std::string_view text)
{
    return !text.empty() && IsNumberChar(text[0]);
}

std::string ScriptInterpreter::TakeNumber(std::string_view& text)
{
    return std::string(TakeWhile(text, IsNumberChar));
}

bool ScriptInterpreter::IsWhiteSpace(std::string_view text)
{
    return !text.empty() && IsBlank(text[0]);
}

bool ScriptInterpreter::IsAllWhiteSpace(std::string_view text)
{
    for (char c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

std::string ScriptInterpreter::TakeWhiteSpace(std::string_view& text)
{
    return std::string(TakeWhile(text, IsBlank));
}

bool ScriptInterpreter::IsIdentifierChar(std::string_view text)
{
    return !text.empty() && IsLetterOrMark(text[0]);
}

std::string ScriptInterpreter::TakeIdentifier(std::string_view& text)
{
    return std::string(TakeWhile(text, IsLetterOrMark));
}

std::string ScriptInterpreter::TakeVariableReference(std::string_view& text, bool* cutOff)
{
    return std::string(TakeReference(text, cutOff));
}

bool ScriptInterpreter::IsStringStart(std::string_view text)
{
    return StartsWith(text, "\"");
}

std::string ScriptInterpreter::TakeString(std::string_view& text, bool* unterminated)
{
    std::string result;
    if (!IsStringStart(text))
        return result;
    text.remove_prefix(1);
    for (;;) {
        if (text.empty() || (text[0] == '\'' && text.size() < 2)) {
            text = std::string_view();
            if (unterminated)
                *unterminated = true;
            return result;
        }
        if (text[0] == '"') {
            text.remove_prefix(1);
            return result;
        }
        if (text[0] == '\'') {
            result += text[1];
            text.remove_prefix(2);
        } else {
            result += text[0];
            text.remove_prefix(1);
        }
    }
}

int ScriptInterpreter::Parse(std::vector<ScriptToken>& tokens, std::string& text)
{
    // Each token the list gains takes a character of the text that is not
    // blank, but the statement end after a brace: room for them all is
    // made at once, so that a long list is not moved again and again while
    // it grows (room that stays unused costs no memory until touched). A
    // text of many millions of characters, most of them in strings, would
    // ask for far more room than it needs: it grows as it goes beyond that.
    constexpr size_t mostRoom = 1u << 24;
    size_t most = 0;
    for (char c : text)
        most += !IsBlank(c) + (c == '{' || c == '}');
    tokens.reserve(tokens.size() + std::min(most, mostRoom));
    ParseText(tokens, text, 0);
    text.clear();
    parsedNames.clear();
    return 1;
}

// The tokens of one text that carry the same name share its text.
ScriptName ScriptInterpreter::Name(std::string_view text)
{
    auto found = parsedNames.find(text);
    if (found != parsedNames.end())
        return found->second;
    ScriptName name(text);
    parsedNames.emplace(name.view(), name);
    return name;
}

std::vector<ScriptToken>& ScriptInterpreter::Destination(std::vector<ScriptToken>& tokens)
{
    return currentFunction ? currentFunction->body : tokens;
}

void ScriptInterpreter::ParseText(std::vector<ScriptToken>& tokens, std::string_view text, int parseNesting)
{
    static const ScriptValue null;
    while (!text.empty()) {
        char c = text[0];
        if (IsBlank(c)) {
            text.remove_prefix(1);
        } else if (IsNumberStart(text)) {
            std::string_view digits = TakeWhile(text, IsNumberChar);
            ScriptToken literal(ScriptToken::ValueLiteral, null, ScriptName());
            if (!ReadNumber(digits, literal.value))
                ScriptDiagnostic("number without digits: ", digits);
            Destination(tokens).push_back(std::move(literal));
        } else if (IsStringStart(text)) {
            bool unterminated = false;
            std::string s = TakeString(text, &unterminated);
            if (unterminated || s.size() > ScriptValue::maxStringBytes) {
                // A literal holds no more than any other string.
                ScriptDiagnostic(unterminated ? "unterminated string" : "string too long");
                Destination(tokens).emplace_back(ScriptToken::ValueLiteral, null, ScriptName());
            } else {
                Destination(tokens).emplace_back(ScriptToken::StringLiteral, ScriptValue(s), ScriptName());
            }
        } else if (c == 'r' && StartsWith(text, "return ")) {
            text.remove_prefix(7);
            Destination(tokens).emplace_back(ScriptToken::Return, null, ScriptName());
        } else if ((c == 'f' && (StartsWith(text, "func ") || StartsWith(text, "for"))) ||
                   (c == 'w' && StartsWith(text, "while")) || (c == 'i' && StartsWith(text, "if"))) {
            ParseHeader(tokens, text, parseNesting);
        } else if (IsIdentifierChar(text)) {
            bool cut = false;
            std::string_view reference = TakeReference(text, &cut);
            if (cut) {
                ScriptDiagnostic("unterminated subscript in ", reference);
                Destination(tokens).emplace_back(ScriptToken::ValueLiteral, null, ScriptName());
                continue;
            }
            TakeWhile(text, IsBlank);
            if (!StartsWith(text, "(")) {
                Destination(tokens).emplace_back(ScriptToken::Variable, null, Name(reference));
                continue;
            }
            ScriptToken call(ScriptToken::Call, null, Name(reference));
            if (!ParseParts(call, text, parseNesting, true))
                continue;
            Destination(tokens).push_back(std::move(call));
        } else {
            int op = MatchOperator(text);
            if (op < ScriptToken::operatorCount) {
                text.remove_prefix(scriptOperators[op][1] ? 2 : 1);
                Destination(tokens).emplace_back(op, null, ScriptName());
                continue;
            }
            text.remove_prefix(1);
            if (c == ';') {
                Destination(tokens).emplace_back(ScriptToken::StatementEnd, null, ScriptName());
            } else if (c == '{') {
                MoveDepth(1);
                Destination(tokens).emplace_back(ScriptToken::BlockOpen, null, ScriptName());
                Destination(tokens).emplace_back(ScriptToken::StatementEnd, null, ScriptName());
            } else if (c == '}') {
                MoveDepth(-1);
                Destination(tokens).emplace_back(ScriptToken::BlockClose, null, ScriptName());
                Destination(tokens).emplace_back(ScriptToken::StatementEnd, null, ScriptName());
                if (depth == 0)
                    currentFunction = nullptr;
            }
        }
    }
}

void ScriptInterpreter::ParseHeader(std::vector<ScriptToken>& tokens, std::string_view& text, int parseNesting)
{
    // The keyword tests run one after another on the shrinking text; the
    // last that matches gives the kind.
    ScriptToken header;
    auto take = [&](std::string_view keyword, int32_t kind) {
        if (!StartsWith(text, keyword))
            return false;
        text.remove_prefix(keyword.size());
        header.kind = kind;
        return true;
    };
    take("while", ScriptToken::WhileHeader);
    if (take("func ", ScriptToken::FunctionHeader)) {
        TakeWhile(text, IsBlank);
        bool cut = false;
        header.name = Name(TakeReference(text, &cut));
        if (cut)
            ScriptDiagnostic("unterminated subscript in ", header.name);
    }
    take("for", ScriptToken::ForHeader);
    take("if", ScriptToken::IfHeader);
    TakeWhile(text, IsBlank);
    if (!StartsWith(text, "("))
        return;
    if (header.kind == ScriptToken::FunctionHeader) {
        if (parseNesting >= maxParseNesting) {
            ParseParts(header, text, parseNesting);
            return;
        }
        currentFunction = &functions[header.name.str()];
        depth = 0;
        ParseParts(header, text, parseNesting);
        currentFunction->params = header.children.Take();
        return;
    }
    if (!ParseParts(header, text, parseNesting))
        return;
    Destination(tokens).push_back(std::move(header));
    Destination(tokens).emplace_back(ScriptToken::StatementEnd, ScriptValue(), ScriptName());
}

bool ScriptInterpreter::ParseParts(ScriptToken& token, std::string_view& text, int parseNesting, bool call)
{
    std::string_view inside = TakeParenthesised(text);
    if (parseNesting >= maxParseNesting) {
        ScriptDiagnostic("parentheses nested too deeply");
        return false;
    }
    std::vector<ScriptToken> children;
    for (std::string_view part : SplitParts(inside)) {
        ScriptFunction* defining = currentFunction;
        currentFunction = nullptr;
        ParseText(children, part, parseNesting + 1);
        currentFunction = defining;
        children.emplace_back();
    }
    // A call whose parentheses hold nothing has one empty part.
    if (call && children.empty())
        children.emplace_back();
    token.children = ScriptTokenList(std::move(children));
    return true;
}

} // namespace scriptreference
