// The interpreter as it was before its speed work, kept unchanged in its own
// namespace: the reference that ScriptDifferentialTest.cpp runs against.
#include "tests/script/reference/ScriptToken.h"

#include "tests/script/reference/ScriptPlan.h"

namespace scriptreference {

// The order must match the Operator enum, since DumpToken indexes the table by kind: entry 13 is
// "<=", the value of LessOrEqual. Three bytes hold two characters and the terminator.
const char scriptOperators[ScriptToken::operatorCount][3] = {
    "(", ")", "++", "--", "^", "*", "/", "%", "+", "-", "!", "&&", "||", "<=", "<", ">=", ">", "==", "!=", "=",
};

ScriptToken::ScriptToken() : kind(Separator) {}

ScriptToken::ScriptToken(int32_t tokenKind, const ScriptValue& tokenValue, const std::string& tokenName)
    : kind(tokenKind), value(tokenValue), name(tokenName)
{
}

ScriptToken::ScriptToken(int32_t tokenKind, const ScriptValue& tokenValue, ScriptName tokenName)
    : kind(tokenKind), value(tokenValue), name(std::move(tokenName))
{
}

// uses and plan are left to their default initializers, zero and null. Copying the pointer would
// make two destructors delete the same plan.
ScriptToken::ScriptToken(const ScriptToken& other)
    : kind(other.kind), value(other.value), name(other.name), children(other.children)
{
}

ScriptToken& ScriptToken::operator=(const ScriptToken& other)
{
    if (this != &other) {
        kind = other.kind;
        value = other.value;
        name = other.name;
        children = other.children;
        // The plan was made for the contents just replaced, so it goes, and the use count starts
        // again from zero.
        DropPlan();
    }
    return *this;
}

ScriptToken& ScriptToken::operator=(ScriptToken&& other) noexcept
{
    if (this != &other) {
        kind = other.kind;
        value = std::move(other.value);
        name = std::move(other.name);
        children = std::move(other.children);
        // The old plan must be deleted before other's pointer is taken over; the other way round,
        // this would delete the plan just received.
        DropPlan();
        uses = other.uses;
        plan = other.plan;
        other.uses = 0;
        // Ownership has moved, so the source must forget the plan or its destructor would delete
        // it too.
        other.plan = nullptr;
    }
    return *this;
}

// Works on a const token because plan and uses are mutable. The delete needs the complete
// ScriptPlan type, which the header only declares.
void ScriptToken::DropPlan() const
{
    delete plan;
    plan = nullptr;
    uses = 0;
}

namespace {

// Declared ahead because DumpToken and DumpChildren call each other for nested calls.
void DumpToken(std::ostream& os, const ScriptToken& token);

void DumpChildren(std::ostream& os, const ScriptToken& token, const char* separator)
{
    for (size_t i = 0; i < token.children.size(); ++i) {
        const ScriptToken& child = token.children[i];
        if (child.kind == ScriptToken::Separator) {
            // A separator in last place prints nothing, while adjacent ones each print, so an
            // empty part between two stays visible.
            if (i + 1 < token.children.size())
                os << separator;
        } else {
            DumpToken(os, child);
        }
    }
}

void DumpToken(std::ostream& os, const ScriptToken& token)
{
    // Operator kinds run from 0 to 19 and the other kinds are negative or start at 21, so this
    // test can't swallow one of them.
    if (ScriptToken::IsOperator(token.kind)) {
        os << scriptOperators[token.kind] << " ";
        return;
    }
    switch (token.kind) {
    case ScriptToken::BlockOpen: os << "{"; break;
    case ScriptToken::BlockClose: os << "}"; break;
    case ScriptToken::StringLiteral:
    // String literals are written without quotes, so the text 5 and the number 5 look alike in the
    // output.
    case ScriptToken::ValueLiteral: os << token.value << " "; break;
    case ScriptToken::Variable: os << ">" << token.name << "< "; break;
    case ScriptToken::Call:
    case ScriptToken::IfHeader:
    case ScriptToken::ForHeader:
    case ScriptToken::WhileHeader:
        if (token.kind == ScriptToken::Call)
            os << token.name << "( ";
        else
            os << (token.kind == ScriptToken::IfHeader    ? "if( "
                   : token.kind == ScriptToken::ForHeader ? "for( "
                                                          : "while( ");
        DumpChildren(os, token, token.kind == ScriptToken::Call ? " , " : " ; ");
        os << ") ";
        break;
    case ScriptToken::FunctionHeader:
        os << token.name << "( ";
        DumpChildren(os, token, " , ");
        os << ")";
        break;
    case ScriptToken::Separator: os << "#"; break;
    case ScriptToken::StatementEnd: os << ";" << std::endl; break;
    default: break;
    }
}

} // namespace

// Tokens for a variable a, an assignment and a call of f with children 1, separator, 2 come out as
// ">a< = f( 1  , 2 ) ".
std::ostream& DumpTokens(std::ostream& os, const std::vector<ScriptToken>& tokens)
{
    for (const ScriptToken& token : tokens)
        DumpToken(os, token);
    return os;
}

} // namespace scriptreference
