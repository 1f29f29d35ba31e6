/*
 * Ends a value group by moving the stream past its line.
 */
#include "gui/TokenReading.h"

void SkipRestOfLine(std::istream& in)
{
    in.ignore(10000, '\n');
}
