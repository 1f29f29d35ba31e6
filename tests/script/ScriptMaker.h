// Random scripts in the language's own spirit, for the tests that run many
// of them: any token may stand anywhere, inside loops, conditions, calls and
// functions that run their statements several times. The richer scripts add
// recursion, copies and growth of arrays, long strings, literals at the
// edges of their ranges and texts cut off at the end.
#pragma once

#include <initializer_list>
#include <random>
#include <string>

namespace scripttest {

class ScriptMaker {
public:
    explicit ScriptMaker(unsigned seed, bool richer = false) : random(seed), rich(richer) {}

    std::string Script();

private:
    int Pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    const char* Choose(std::initializer_list<const char*> choices)
    {
        return choices.begin()[Pick(static_cast<int>(choices.size()))];
    }

    std::string Name();
    std::string Literal();
    std::string Operator();
    std::string Expression(int depth = 0);
    std::string Statement(int depth);
    std::string RicherStatement(int depth);
    std::string Statements(int depth);

    std::mt19937 random;
    const bool rich;
};

} // namespace scripttest
