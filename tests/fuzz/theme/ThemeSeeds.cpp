// Writes the theme fuzzing seeds into the folder given as the argument: a
// full theme, one with an image, and short and malformed ones.
#include "tests/support/SeedFiles.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::string full = "1 1 1\n1 0.71 0.16\n0.8 0.8 0.8\n0.3 0.3 0.3\n1\n0.8\n2\n0.005\n0.1\n0.003\n"
                             "0.04 0.05\n0.7 1\n0.005 -0.005 0\n0.1\nNULL\n1\n";
    const std::vector<std::string> files = {
        full,
        // Values with text after them, an image by name, no hover highlight.
        "0.1 0.2 0.3 text\n0.4 0.5 0.6\n0.7 0.8 0.9\n0.15 0.25 0.35\n0.9\n0.6\n3\n0.01\n0.2\n4e-3\n"
        "0.05 0.06\n0.5 0.9\n0.01 -0.02 0.5\n0.12\nimage.tga rest\n0\n",
        // Too few values on the first line; a word where a number belongs.
        "1 1\n0.5\n0.2 0.2 0.2\nhalf\n",
        // Extreme sizes: no corner cut, a wide line, a large font.
        "0 0 0\n1 1 1\n0.5 0.5 0.5\n0 0 0\n0\n0\n40\n0.2\n0\n0\n0.5 0.6\n-1 5\n1 1 0\n0.5\nNULL\n2\n",
        "",
    };
    return testsupport::WriteSeedFiles(argc, argv, ".theme", files);
}
