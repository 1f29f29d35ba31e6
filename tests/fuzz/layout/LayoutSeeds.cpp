// Writes the layout fuzzing seeds into the folder given as the argument:
// layouts with every record kind, with theme and configuration files.
#include "tests/fuzz/layout/LayoutFuzzFiles.h"
#include "tests/support/SeedFiles.h"

#include <string>
#include <vector>

namespace {

const char* const theme = "1 1 1\n1 0.71 0.16\n0.8 0.8 0.8\n0.3 0.3 0.3\n1\n0.8\n2\n0.005\n0.1\n0.003\n"
                          "0.04 0.05\n0.7 1\n0.005 -0.005 0\n0.1\nNULL\n1\n";
// Only the panel layout has a CONF record that names gui.cfg.
const char* const config = "nofont.ttf\nunused\n0 0 0.25 0.25\n0.25 0 0.5 0.25\n0.5 0 0.75 0.25\n"
                           "0.75 0 1 0.25\n0 0.25 0.25 0.5\n0.005\n";

// Joins the parts in the order of layoutfuzz::files, so a part's position decides which file it
// becomes: {"a", "b"} gives "a\n%%\nb", with "a" as my.gui and "b" as default.theme. An empty part
// keeps its place as an empty file, while files after the last part cannot be opened.
std::string Input(const std::vector<std::string>& parts)
{
    std::string input;
    for (size_t i = 0; i < parts.size(); ++i)
        input += (i ? layoutfuzz::separator : "") + parts[i];
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    // Parents come before the records that name them. The doubled backslash puts a backslash and
    // an n into the seed, so the label's record stays on one line.
    const std::string panel = "// colour panel\n"
                              "CONF gui.cfg\n"
                              "CADD Win panel NULL 0 0 1 Background colour\n"
                              "THEM a.theme x\n"
                              "CADD Slide red panel 0.05 0.1 0.5 0\n"
                              "CADD Slide up panel 0.6 0.1 0 0.3\n"
                              "CADD Label status panel 0.05 0.3 Status:\\nnone\n"
                              "CADD Frame box panel 0.05 0.5 1\n"
                              "CADD Butt exitbut box 0.01 0.01 Exit\n"
                              "CADD Butt image box 0.3 0.01 TEX 0.2 0.1\n"
                              "SOLID\n"
                              "CENTRE panel\n";
    // Covers children on both tabs, a button nested in a frame on a tab, the index -1, and a
    // second NTAB for tab 0.
    const std::string tabs = "CADD TWin tw NULL -0.5 -0.5\n"
                             "NTAB tw 0 First\n"
                             "NTAB tw 1 Second\n"
                             "TADD 0 tw Check c 0 0 Check\n"
                             "TADD 0 tw Opt o1 0 0.1 One\n"
                             "TADD 0 tw Opt o2 0 0.2 Two\n"
                             "TADD 1 tw Text t 0 0 12 3\n"
                             "TADD 1 tw Frame f 0 0.3 0\n"
                             "TADD 1 f Butt b 0 0 B\n"
                             "TADD -1 tw Win inner 0 0.5 1 Inner\n"
                             "NTAB tw 0 Renamed\n"
                             "CENTREX tw\n";
    const std::string lists = "THEM a.theme x\n"
                              "CADD Win w NULL 0 0 0 Lists\n"
                              "CADD Combo combo1 w 0.1 0.5\n"
                              "TEXT combo1 First entry\n"
                              "TEXT combo1 Two\\nlines\n"
                              "TEXT combo1 Third\n"
                              "TEXT combo1 Exit\n"
                              "CADD Text notes w 0.1 0.1 20 4\n"
                              "CADD Opt a w 0.5 0.1 A\n"
                              "CENTREY combo1\n";
    // Records cut short, letters in place of a number, a widget kind that does not exist, the name
    // g used twice, and NTAB and TEXT aimed at unsuitable targets.
    const std::string odd = "//x comment\n"
                            "CHLD\n"
                            "CADD Win w NULL 0 0 1 W\n"
                            "CADD Frame f w 0 0 1\n"
                            "SOLID\n"
                            "CADD Frame g w 0 0 0\n"
                            "SOLID\n"
                            "CADD Text bad w 0 0 abc 3\n"
                            "CADD Slide s w 0 0 0.5\n"
                            "CADD Gizmo g w 0 0\n"
                            "NTAB w 5 not a tab window\n"
                            "TEXT NULL nothing\n"
                            "THEM\n";
    // The third seed pairs a full layout with two short themes, the fourth has no other files at
    // all, and the last joins three layouts into one, so that their records meet, with empty files
    // in four of the places.
    const std::vector<std::string> files = {
        Input({panel, theme, theme, config}),
        Input({tabs, theme, theme, config, theme}),
        Input({lists, theme, "1 1\n1\n", config, theme, "0 0 1\n0.5\n"}),
        Input({odd}),
        Input({tabs + lists + panel, "", theme, "", "", "", theme}),
    };
    return testsupport::WriteSeedFiles(argc, argv, ".gui", files);
}
