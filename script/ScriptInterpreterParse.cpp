// The interpreter's lexical helpers and its tokenising parser.
#include "script/ScriptInterpreter.h"

#include "script/ScriptDiagnostic.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// A minus is also an identifier character, so the order of tests decides its meaning: ParseText
// tries a number first, so a token that begins with "-" is a number, while inside a name it
// belongs to the name, and "a-b" is one reference.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Removes and returns the leading run of characters that pass the test.
template <typename Test>
std::string TakeWhile(std::string_view& text, Test test)
{
    // An empty result leaves text as it was. The characters are copied into a string before the
    // view moves past them.
    size_t n = 0;
    while (n < text.size() && test(text[n]))
        ++n;
    std::string taken(text.substr(0, n));
    text.remove_prefix(n);
    return taken;
}

// Index just past the string literal that starts at text[at] (a double
// quote), or the end of the text when it is not closed.
size_t SkipString(std::string_view text, size_t at)
{
    size_t i = at + 1;
    while (i < text.size()) {
        if (text[i] == '"')
            return i + 1;
        // A single quote escapes the next character, so an escaped double quote does not close the
        // literal. TakeString follows the same rule, and the two must agree on where a literal
        // ends. The step of two may pass the end, which the return below brings back to
        // text.size().
        i += text[i] == '\'' ? 2 : 1;
    }
    return text.size();
}

// The text between "(" at the front and its matching ")", found by counting
// parentheses outside string literals; when they are never closed, the rest
// less its last character. The text continues after the scanned stretch.
std::string_view TakeParenthesised(std::string_view& text)
{
    // The caller has already seen the "(" at the front, so the scan starts behind it with one
    // parenthesis open. For "(a(b)c) d" it stops with i at 7, giving "a(b)c" and leaving " d".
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
    // With a lone "(" i is still 1, and i - 2 would wrap around to a huge length.
    std::string_view inside = i >= 2 ? text.substr(1, i - 2) : std::string_view();
    text.remove_prefix(i);
    return inside;
}

// Splits at the commas that stand outside string literals and nested
// parentheses.
std::vector<std::string_view> SplitParts(std::string_view text)
{
    // The parts are views into the caller's text and live no longer than it does. "a,(b,c)" gives
    // "a" and "(b,c)".
    std::vector<std::string_view> parts;
    size_t start = 0;
    int open = 0;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"') {
            i = SkipString(text, i);
            continue;
        }
        // For text from TakeParenthesised this count never falls below zero, since the scan there
        // ends at the parenthesis that would take it there.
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
    // The last part has no comma behind it and is added even when empty, so "a," gives two parts.
    // Only a single blank part, as in "()" or "( )", counts as no parts at all.
    parts.push_back(text.substr(start));
    if (parts.size() == 1 && ScriptInterpreter::IsAllWhiteSpace(parts[0]))
        parts.clear();
    return parts;
}

// The literal that number characters read as: a single-precision float by
// stream extraction, an integer when it is whole and in range. False when no
// digit could be read.
bool ReadNumber(const std::string& digits, ScriptValue& literal)
{
    std::istringstream in(digits);
    float value = 0.0f;
    in >> value;
    // Extraction also fails on a number too large for a float, but then leaves the largest finite
    // value, which is kept. Only a failure that leaves zero, such as a lone "-", is refused.
    if (in.fail() && value == 0.0f)
        return false;
    // The range is tested before the cast, which is undefined for a float that does not fit. The
    // upper bound is exclusive because 2147483647 has no exact float. "3.0" becomes the integer 3,
    // "2147483648" stays a float, and "16777217" becomes 16777216 because it was rounded on
    // reading.
    if (std::isfinite(value) && value == std::trunc(value) && value >= -2147483648.0f && value < 2147483648.0f)
        literal.SetInt(static_cast<int32_t>(value));
    else
        literal.SetFloat(value);
    return true;
}

} // namespace

bool ScriptInterpreter::StartsWith(std::string_view text, std::string_view prefix)
{
    // substr shortens the count to what is there, so a text shorter than the prefix simply
    // compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool ScriptInterpreter::Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool ScriptInterpreter::IsNumberStart(std::string_view text) { return !text.empty() && IsNumberChar(text[0]); }

std::string ScriptInterpreter::TakeNumber(std::string_view& text) { return TakeWhile(text, IsNumberChar); }

bool ScriptInterpreter::IsWhiteSpace(std::string_view text) { return !text.empty() && IsBlank(text[0]); }

bool ScriptInterpreter::IsAllWhiteSpace(std::string_view text)
{
    // Empty text passes, which SplitParts relies on to give no parts for "()".
    for (char c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

std::string ScriptInterpreter::TakeWhiteSpace(std::string_view& text) { return TakeWhile(text, IsBlank); }

bool ScriptInterpreter::IsIdentifierChar(std::string_view text)
{
    if (text.empty())
        return false;
    char c = text[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == ':';
}

std::string ScriptInterpreter::TakeIdentifier(std::string_view& text)
{
    return TakeWhile(text, [](char c) { return IsIdentifierChar(std::string_view(&c, 1)); });
}

std::string ScriptInterpreter::TakeVariableReference(std::string_view& text, bool* cutOff)
{
    std::string result;
    while (IsIdentifierChar(text) || StartsWith(text, "[")) {
        // For "list[2]" the letters are copied one at a time by the append below; this loop then
        // takes "[2", and the same append takes the "]" without checking what it is.
        while (StartsWith(text, "[")) {
            result += '[';
            text.remove_prefix(1);
            result += TakeNumber(text);
        }
        if (text.empty()) {
            // Text can only run out here after a subscript. The flag is set but never cleared, so
            // the caller must start it at false.
            if (cutOff)
                *cutOff = true;
            break;
        }
        result += text[0];
        text.remove_prefix(1);
    }
    return result;
}

bool ScriptInterpreter::IsStringStart(std::string_view text) { return StartsWith(text, "\""); }

std::string ScriptInterpreter::TakeString(std::string_view& text, bool* unterminated)
{
    std::string result;
    if (!IsStringStart(text))
        return result;
    text.remove_prefix(1);
    for (;;) {
        // A single quote as the last character has nothing to escape and counts as unterminated.
        // This test also guarantees that text[1] exists where the escape is read below.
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
    // Tokens are appended to what the vector holds. Malformed input is reported and parsing goes
    // on, so the result is 1 in every case. currentFunction and depth are not reset here, so a
    // function body still open at the end carries on into the next call.
    ParseText(tokens, text, 0);
    text.clear();
    return 1;
}

// The depth wraps around instead of overflowing: a script may unbalance its
// braces as often as it likes.
void ScriptInterpreter::MoveDepth(int32_t by)
{
    depth = static_cast<int32_t>(static_cast<uint32_t>(depth) + static_cast<uint32_t>(by));
}

std::vector<ScriptToken>& ScriptInterpreter::Destination(std::vector<ScriptToken>& tokens)
{
    // Asked again before each push, because a function header or a closing brace may have changed
    // currentFunction since the last one.
    return currentFunction ? currentFunction->body : tokens;
}

void ScriptInterpreter::ParseText(std::vector<ScriptToken>& tokens, std::string_view text, int nesting)
{
    static const ScriptValue null;
    while (!text.empty()) {
        // Kept in a copy because text has already moved on when c is compared with ";" and the
        // braces.
        char c = text[0];
        if (IsBlank(c)) {
            text.remove_prefix(1);
        } else if (IsNumberStart(text)) {
            std::string digits = TakeNumber(text);
            ScriptToken literal(ScriptToken::ValueLiteral, null, std::string());
            // A failed read still yields a token, a literal with the default value, so the
            // expression keeps an operand in that place.
            if (!ReadNumber(digits, literal.value))
                ScriptDiagnostic("number without digits: " + digits);
            Destination(tokens).push_back(std::move(literal));
        } else if (IsStringStart(text)) {
            bool unterminated = false;
            std::string s = TakeString(text, &unterminated);
            if (unterminated) {
                ScriptDiagnostic("unterminated string");
                Destination(tokens).emplace_back(ScriptToken::ValueLiteral, null, std::string());
            } else {
                Destination(tokens).emplace_back(ScriptToken::StringLiteral, ScriptValue(std::move(s)), std::string());
            }
        } else if (StartsWith(text, "return ")) {
            text.remove_prefix(7);
            Destination(tokens).emplace_back(ScriptToken::Return, null, std::string());
        } else if (StartsWith(text, "func ") || StartsWith(text, "while") || StartsWith(text, "for") ||
                   StartsWith(text, "if")) {
            ParseHeader(tokens, text, nesting);
        } else if (IsIdentifierChar(text)) {
            bool cut = false;
            std::string reference = TakeVariableReference(text, &cut);
            if (cut) {
                ScriptDiagnostic("unterminated subscript in " + reference);
                Destination(tokens).emplace_back(ScriptToken::ValueLiteral, null, std::string());
                continue;
            }
            TakeWhiteSpace(text);
            if (!StartsWith(text, "(")) {
                Destination(tokens).emplace_back(ScriptToken::Variable, null, reference);
                continue;
            }
            ScriptToken call(ScriptToken::Call, null, reference);
            if (!ParseParts(call, text, nesting))
                continue;
            // Each argument is followed by a default token, so "f(a,b)" has four children when a
            // and b are plain names. "f()" gets a single one, and children is never empty.
            if (call.children.empty())
                call.children.emplace_back();
            Destination(tokens).push_back(std::move(call));
        } else {
            int op = 0;
            // The first match wins and its index becomes the token's kind. An operator that begins
            // with another one must therefore stand before it in scriptOperators.
            while (op < ScriptToken::kOperatorCount && !StartsWith(text, scriptOperators[op]))
                ++op;
            if (op < ScriptToken::kOperatorCount) {
                text.remove_prefix(std::strlen(scriptOperators[op]));
                Destination(tokens).emplace_back(op, null, std::string());
                continue;
            }
            // Removed before it is examined, so the loop advances on every character; one that
            // matches nothing below is dropped without a token.
            text.remove_prefix(1);
            if (c == ';') {
                Destination(tokens).emplace_back(ScriptToken::StatementEnd, null, std::string());
            } else if (c == '{') {
                MoveDepth(1);
                Destination(tokens).emplace_back(ScriptToken::BlockOpen, null, std::string());
                Destination(tokens).emplace_back(ScriptToken::StatementEnd, null, std::string());
            } else if (c == '}') {
                MoveDepth(-1);
                Destination(tokens).emplace_back(ScriptToken::BlockClose, null, std::string());
                Destination(tokens).emplace_back(ScriptToken::StatementEnd, null, std::string());
                // The closing tokens are pushed first so that they still land in the function's
                // body. For "{ { } }" depth goes 1, 2, 1, 0, and only the last brace ends the
                // function.
                if (depth == 0)
                    currentFunction = nullptr;
            }
        }
    }
}

void ScriptInterpreter::ParseHeader(std::vector<ScriptToken>& tokens, std::string_view& text, int nesting)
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
        TakeWhiteSpace(text);
        bool cut = false;
        header.name = TakeVariableReference(text, &cut);
        if (cut)
            ScriptDiagnostic("unterminated subscript in " + header.name);
    }
    take("for", ScriptToken::ForHeader);
    take("if", ScriptToken::IfHeader);
    TakeWhiteSpace(text);
    if (!StartsWith(text, "("))
        return;
    if (header.kind == ScriptToken::FunctionHeader) {
        // ParseParts is called here only to consume the parentheses and report the nesting; no
        // function is created and currentFunction stays as it was.
        if (nesting >= kMaxParseNesting) {
            ParseParts(header, text, nesting);
            return;
        }
        currentFunction = &functions[header.name];
        // Counting starts afresh so that the body's first "{" makes it 1 and the matching "}"
        // brings it back to 0.
        depth = 0;
        ParseParts(header, text, nesting);
        // This relies on ParseParts having restored currentFunction after parsing the parameters.
        currentFunction->params = std::move(header.children);
        return;
    }
    if (!ParseParts(header, text, nesting))
        return;
    Destination(tokens).push_back(std::move(header));
    // The header becomes a statement of its own, apart from the body that follows it.
    Destination(tokens).emplace_back(ScriptToken::StatementEnd, ScriptValue(), std::string());
}

bool ScriptInterpreter::ParseParts(ScriptToken& token, std::string_view& text, int nesting)
{
    // Taken before the nesting test, so a refused list is skipped whole and parsing resumes behind
    // it.
    std::string_view inside = TakeParenthesised(text);
    if (nesting >= kMaxParseNesting) {
        ScriptDiagnostic("parentheses nested too deeply");
        return false;
    }
    for (std::string_view part : SplitParts(inside)) {
        // While a part is parsed no function may be current, or Destination would send its tokens
        // to the function's body instead of token.children.
        ScriptFunction* defining = currentFunction;
        currentFunction = nullptr;
        // ParseText comes back here for nested parentheses; the raised count is what bounds that
        // recursion.
        ParseText(token.children, part, nesting + 1);
        currentFunction = defining;
        token.children.emplace_back();
    }
    return true;
}
