// Writes the configuration fuzzing seeds into the folder given as the
// argument: a full file, one without its second line, and short ones.
#include "tests/support/SeedFiles.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> files = {
        "nofont.ttf\nunused\n0 0 0.25 0.25\n0.25 0 0.5 0.25\n0.5 0 0.75 0.25\n0.75 0 1 0.25\n0 0.25 0.25 0.5\n0.005\n",
        // Without the second line every rectangle is read one line late.
        "nofont.ttf rest of the line\n0 0 0.25 0.25\n0.25 0 0.5 0.25\n0.5 0 0.75 0.25\n0.75 0 1 0.25\n"
        "0 0.25 0.25 0.5\n0.004 0.5 0.6\n",
        // Upside-down rectangles, a fade rate that overshoots.
        "nofont.ttf\nx\n1 1 0 0\n0.5 0.5 0.5 0.5\n-1 -1 2 2\n0 0 0 0\n1 0 0 1\n5\n",
        "nofont.ttf\nx\n0 0 0.25\nword\n",
        "",
    };
    return testsupport::WriteSeedFiles(argc, argv, ".cfg", files);
}
