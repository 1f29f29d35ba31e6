// Writes the PNG fuzzing seeds into the folder given as the argument.
#include "tests/support/ImageFiles.h"
#include "tests/support/SeedFiles.h"

#include <string>
#include <vector>

using testsupport::PngFile;

int main(int argc, char** argv)
{
    std::vector<std::string> files;

    // Three rows of two pixels, one seed for each filter on every row.
    std::vector<std::string> rows;
    for (int r = 0; r < 3; ++r) {
        std::string row;
        for (int i = 0; i < 8; ++i)
            row += static_cast<char>(r * 70 + i * 31);
        rows.push_back(row);
    }
    for (int filter = 0; filter <= 4; ++filter) {
        PngFile png;
        png.width = 2;
        png.height = 3;
        png.rows = testsupport::FilterRows(rows, {filter, filter, filter});
        files.push_back(png.Bytes());
    }

    PngFile mixed;
    mixed.width = 2;
    mixed.height = 3;
    mixed.rows = testsupport::FilterRows(rows, {4, 3, 1});
    mixed.idatSize = 6;
    files.push_back(mixed.Bytes());
    return testsupport::WriteSeedFiles(argc, argv, ".png", files);
}
