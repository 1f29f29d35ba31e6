/*
 * Feeds small layout texts to the GUI's layout reader and checks the widgets, themes and stderr
 * lines that come out. Load runs a text under the name test.gui and returns what was written to
 * stderr; the tests then find widgets by name, or through guiRootWindows, guiThemes and a widget's
 * children. These registries are global, so a test that loads several layouts calls ResetToolkit
 * between them. One test reads the same texts from disk and from memory through guiOpenFile, one
 * uses the GL fixture for the built-in texture, and the last leaves everything allocated for a
 * leak checker to judge at exit.
 */
#include "gui/Button.h"
#include "gui/Combobox.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/LayoutFile.h"
#include "gui/MessageBox.h"
#include "gui/TabWindow.h"
#include "gui/Textbox.h"
#include "gui/Theme.h"
#include "gui/ToolkitFile.h"
#include "tests/gui/ToolkitFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Helpers for comparing widget lists and captured log lines; they are static and use no fixture
// state.
class LayoutFileTest : public GuiTest {
protected:
    // Compares addresses, so another widget that merely has the same name does not count.
    static bool Holds(const std::vector<GLWidget*>& list, const GLWidget* w)
    {
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    // Keeps the list's order, so one comparison checks both which widgets were attached and in
    // what sequence. The list must hold no null pointer, as the name is read through each.
    static std::vector<std::string> Names(const std::vector<GLWidget*>& list)
    {
        std::vector<std::string> names;
        for (const GLWidget* w : list)
            names.push_back(w->name);
        return names;
    }
    // The lines of text that start with prefix, in order.
    static std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        // compare clips its range to the end of the line, so a line shorter than the prefix is
        // just unequal and needs no length check.
        while (std::getline(in, line))
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }
};

// One record and the widget it should leave behind, or the fact that it leaves none.
struct RecordCase {
    // May contain a newline of its own: the Slide row that splits its numbers over two lines shows
    // that values may continue on the next line.
    std::string record;
    // Looked up after the load, also in rows that build nothing, where the name must stay free.
    const char* name;
    const char* type; // "" when nothing is built
    // "w" (a window), "tw" (page 1 of a tab window) or "" for a root.
    const char* container;
    float x, y;
    // The exact text stored, so blanks that are kept at the end, and a carriage return, are part
    // of it.
    std::string text;
};

// Each record follows a window w and a tab window tw, both roots.
TEST_F(LayoutFileTest, EachRecordBuildsItsWidget)
{
    // Longer than the reader's limit on a text, so the label row shows where it is cut: one blank
    // and 510 letters make up the 511 characters.
    const std::string longLine(600, 'q');
    // The texts follow different rules by kind. A button takes one word ("Click me" gives "Click")
    // and a comment may follow it, while labels, check boxes, option boxes and window captions run
    // to the end of the line, "//" included. Among these rows only the label turns a written \n
    // into a newline. A parent of NULL or an unknown name gives a root. The last rows build
    // nothing: an unknown kind, a keyword behind "//" with or without a blank, and "Cadd", as
    // keywords are case-sensitive.
    const RecordCase cases[] = {
        {"CADD Butt b w 0.1 0.2 Click me", "b", "Button", "w", 0.1f, 0.2f, "Click"},
        {"TADD 1 tw Butt b 0.1 0.2 OK", "b", "Button", "tw", 0.1f, 0.2f, "OK"},
        {"CADD Butt b w 0 0 TEX 0.3 0.15", "b", "Button", "w", 0, 0, ""},
        {"CADD Label l w 0 0 Status:\\nnone", "l", "Label", "w", 0, 0, "Status:\nnone"},
        {"CADD Label l w 0 0    \t leading blanks go  ", "l", "Label", "w", 0, 0, "leading blanks go  "},
        // 511 characters from the blank after the last number.
        {"CADD Label l w 0 0 " + longLine, "l", "Label", "w", 0, 0, std::string(510, 'q')},
        {"CADD Label l w 0 0 hi // not a comment", "l", "Label", "w", 0, 0, "hi // not a comment"},
        {"CADD Check c w 0 0.1 A\\nB", "c", "Checkbox", "w", 0, 0.1f, "A\\nB"},
        {"CADD Opt o w 0 0 Pick // me", "o", "Optionbox", "w", 0, 0, "Pick // me"},
        {"CADD Combo cb w 0.1 0", "cb", "Combobox", "w", 0.1f, 0, ""},
        {"CADD Slide s w 0 0 0.5 0", "s", "Slider", "w", 0, 0, ""},
        {"CADD Text t w 0 0 10 3", "t", "Textbox", "w", 0, 0, ""},
        {"CADD Frame f w 0.05 0.06 1", "f", "Frame", "w", 0.05f, 0.06f, ""},
        {"TADD 1 tw Win v 0 0 0 Inner", "v", "GLWindow", "tw", 0, 0, "Inner"},
        {"TADD -1 w Win v 0 0 0 Inner", "v", "GLWindow", "w", 0, 0, "Inner"},
        {"CADD Win v NULL 0.3 0.4 1 Caption A\\nB  \r", "v", "GLWindow", "", 0.3f, 0.4f, "Caption A\\nB  \r"},
        {"CADD TWin v w 0 0", "v", "TabWindow", "w", 0, 0, ""},
        {"CADD Butt b nobody 0 0 X", "b", "Button", "", 0, 0, "X"},
        {"CADD Butt b w 0 0 B // comment", "b", "Button", "w", 0, 0, "B"},
        {"CADD Slide s w 0 0\n0.5 0", "s", "Slider", "w", 0, 0, ""},
        {"CADD Gizmo g w 0 0", "g", "", "", 0, 0, ""},
        {"//x CADD Butt b w 0 0 B", "b", "", "", 0, 0, ""},
        {"// CADD Butt b w 0 0 B", "b", "", "", 0, 0, ""},
        {"Cadd Butt b w 0 0 B", "b", "", "", 0, 0, ""},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.record);
        // Without this the b of an earlier row would still be registered, and the rows that expect
        // no widget would fail.
        ResetToolkit();
        Load("CADD Win w NULL 0 0 1 W\nCADD TWin tw NULL 0 0\n" + c.record + "\n");
        GLWidget* w = GetWidget(c.name);
        if (std::string(c.type).empty()) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        // A failed ASSERT leaves the whole test, not only this row, which keeps a null w from
        // being read below.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetTypeName(), c.type);
        EXPECT_EQ(w->text, c.text);
        EXPECT_FLOAT_EQ(w->position.x, c.x);
        EXPECT_FLOAT_EQ(w->position.y, c.y);
        std::string container = c.container;
        if (container.empty()) {
            EXPECT_EQ(w->parent, nullptr);
            EXPECT_TRUE(Holds(guiRootWindows, w));
        } else if (container == "w") {
            EXPECT_EQ(w->parent, GetWidget("w"));
            EXPECT_TRUE(Holds(GetWidget("w")->children, w));
        } else {
            TabWindow* tw = dynamic_cast<TabWindow*>(GetWidget("tw"));
            EXPECT_EQ(w->parent, tw);
            // No NTAB record has run here: adding to page 1 made page 0 as well, hence two pages.
            // The widget is looked for in the page's own list, since tw->children holds what the
            // shown page contains.
            ASSERT_EQ(tw->pages.size(), 2u);
            EXPECT_TRUE(Holds(tw->pages[1].children, w));
        }
    }
}

TEST_F(LayoutFileTest, KindValuesReachTheWidgets)
{
    // The records that name NULL or nobody have nothing to act on. They must still be read to
    // their end, so that the records after them are understood.
    Load("CADD Butt img NULL 0 0 TEX 0.3 0.15\n"
         "CADD Text box NULL 0 0 10 3\n"
         "CADD Win fixed NULL 0 0 0 F\n"
         "CADD Win loose NULL 0 0 1 L\n"
         "NTAB NULL 0 x\n"
         "CADD Combo cb NULL 0 0\n"
         "TEXT cb first\n"
         "TEXT cb two\\nlines\n"
         "TEXT NULL lost\n"
         "TEXT nobody lost\n");
    GLWidget* img = GetWidget("img");
    EXPECT_FLOAT_EQ(img->size.x, 0.3f);
    EXPECT_FLOAT_EQ(img->size.y, 0.15f);
    // The second number of a Text record is the row count: "10 3" gives 3 rows.
    EXPECT_EQ(dynamic_cast<Textbox*>(GetWidget("box"))->rows, 3);
    // The number after a window's position is its movable flag, 0 or 1.
    EXPECT_FALSE(dynamic_cast<GLWindow*>(GetWidget("fixed"))->movable);
    EXPECT_TRUE(dynamic_cast<GLWindow*>(GetWidget("loose"))->movable);
    // Each TEXT record appends one item, and a written \n becomes a real newline in it.
    EXPECT_EQ(GetWidget("cb")->items, (std::vector<std::string>{"first", "two\nlines"}));
}

TEST_F(LayoutFileTest, ContainersWaitForSolidOrTheEnd)
{
    // Without SOLID: the button goes in at once, the frame at the end.
    Load("CADD Win w NULL 0 0 1 W\n"
         "CADD Frame f w 0 0 1\n"
         "CADD Butt inner f 0 0 I\n"
         "CADD Butt b w 0 0 B\n");
    // b comes first although f was recorded before it: a frame is a container and is attached only
    // at the end, when its own children are in.
    EXPECT_EQ(Names(GetWidget("w")->children), (std::vector<std::string>{"b", "f"}));
    EXPECT_EQ(Names(GetWidget("f")->children), (std::vector<std::string>{"inner"}));

    // What follows the two frame records, and the order in which w should then hold its children.
    struct Case {
        const char* tail;
        std::vector<std::string> children;
    };
    const Case cases[] = {
        // Attached in record order at SOLID, after what went in at once.
        {"SOLID\nCADD Butt b w 0 0 B\n", {"f1", "f2", "b"}},
        // A second SOLID attaches nothing twice.
        {"SOLID\nSOLID\n", {"f1", "f2"}},
        // A container after SOLID waits for a later SOLID...
        {"SOLID\nCADD Frame f3 w 0 0 1\nSOLID\n", {"f1", "f2", "f3"}},
        // ...and the end of the file attaches nothing once SOLID has come.
        {"SOLID\nCADD Frame f3 w 0 0 1\n", {"f1", "f2"}},
    };
    // f1 and f2 are still waiting when the tail begins, so the tail alone decides when, and
    // whether, they and f3 are attached.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        ResetToolkit();
        Load("CADD Win w NULL 0 0 1 W\nCADD Frame f1 w 0 0 1\nCADD Frame f2 w 0 0 1\n" + std::string(c.tail));
        EXPECT_EQ(Names(GetWidget("w")->children), c.children);
    }
}

TEST_F(LayoutFileTest, SolidFitsTheRootsAroundTheirChildren)
{
    // The button's far corner lies at 0.2 + 0.2 = 0.4 across and 0.1 + 0.1 = 0.2 down in the
    // frame. With a border of 0.005, 6 borders add 0.03, which makes the frame 0.43 by 0.23.
    Load("CADD Win w NULL 0 0 1 W\n"
         "CADD Frame f w 0 0 0\n"
         "CADD Butt b f 0.2 0.1 TEX 0.2 0.1\n"
         "SOLID\n");
    // The frame covers the button plus 6 borders, the window the frame
    // plus 6 borders and the title strip (2 font heights).
    EXPECT_NEAR(GetWidget("f")->size.x, 0.43f, 1e-6);
    // The same 0.03 is added once more around the frame: 0.43 + 0.03 = 0.46.
    EXPECT_NEAR(GetWidget("w")->size.x, 0.46f, 1e-6);
    // Frame height 0.23, margins 0.03 and a title strip of 2 * 0.05 give 0.36.
    EXPECT_NEAR(GetWidget("w")->size.y, 0.23f + 0.03f + 0.1f, 1e-6);
}

TEST_F(LayoutFileTest, CentringRootsAndChildren)
{
    // SOLID has to come before the centring records, because a child is centred in the window's
    // fitted size. The caption sets that width: the button alone would need only 0.1 + 0.03. The
    // last two records name no widget and must change nothing.
    Load("CADD Win w NULL 0 0 1 Wide window caption\n"
         "CADD Butt b w 0 0 TEX 0.1 0.1\n"
         "CADD Butt root NULL 0.5 0.5 TEX 0.4 0.2\n"
         "CADD Butt both NULL 0 0 TEX 0.4 0.2\n"
         "CADD Butt neither NULL 0 0 TEX 0.4 0.2\n"
         "SOLID\n"
         "CENTREX b\n"
         "CENTREY root\n"
         "CENTRE both\n"
         "CENTRE nobody\n"
         "CENTRE NULL\n");
    GLWidget* w = GetWidget("w");
    // In the window: the margin of 3 borders on each side.
    EXPECT_NEAR(w->size.x, 0.46f, 1e-6);
    // The room inside is 0.46 - 0.03 = 0.43, its middle 0.215; less half the button's width, the
    // left edge lands at 0.165.
    EXPECT_NEAR(GetWidget("b")->position.x, (0.46f - 0.03f) / 2 - 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(GetWidget("b")->position.y, 0);
    EXPECT_FLOAT_EQ(GetWidget("root")->position.x, 0.5f);
    // A root is moved back by half its own size from where it stood: 0.5 - 0.2 / 2 = 0.4. CENTREY
    // leaves x at 0.5.
    EXPECT_FLOAT_EQ(GetWidget("root")->position.y, 0.4f);
    // CENTRE does both axes, from 0: half of 0.4 and half of 0.2, each negative.
    EXPECT_FLOAT_EQ(GetWidget("both")->position.x, -0.2f);
    EXPECT_FLOAT_EQ(GetWidget("both")->position.y, -0.1f);
    EXPECT_FLOAT_EQ(GetWidget("neither")->position.x, 0);
}

TEST_F(LayoutFileTest, ThemesAreReadOnceAndApplyToLaterRecords)
{
    ThemeValues big;
    // A font width unlike the built-in 0.04, so that a widget's theme can be told by its value as
    // well as by its address.
    big.fontX = 0.08f;
    Write("big.theme", big.FileText());
    std::string err = Load("CADD Butt before NULL 0 0 B\n"
                           "THEM big.theme x\n"
                           "CADD Butt first NULL 0 0 B\n"
                           "THEM default.theme x\n"
                           "CADD Butt other NULL 0 0 B\n"
                           "THEM big.theme x\n"
                           "CADD Butt second NULL 0 0 B\n");
    EXPECT_EQ(GetWidget("before")->theme, guiThemes["default"]);
    // Themes named by a THEM record are kept under the file name with its extension, while the
    // default theme has the key "default".
    EXPECT_EQ(GetWidget("first")->theme, guiThemes["big.theme"]);
    EXPECT_EQ(GetWidget("second")->theme, GetWidget("first")->theme);
    EXPECT_FLOAT_EQ(GetWidget("first")->theme->fontScale.x, 0.08f);
    // A THEM record naming default.theme makes a record of its own.
    EXPECT_NE(GetWidget("other")->theme, guiThemes["default"]);
    // The second THEM record for the same file switches back to the theme already read, so one
    // reading line is logged and first and second share one object.
    EXPECT_EQ(LinesStarting(err, "reading theme big.theme").size(), 1u);
}

TEST_F(LayoutFileTest, DefaultThemeFromItsFileOrBuiltIn)
{
    ThemeValues file;
    // Differs from the built-in border of 0.005, so the value shows which source was used.
    file.border = 0.02f;
    Write("default.theme", file.FileText());
    // An empty layout is enough: the default theme is loaded whether or not a record needs it.
    Load("");
    EXPECT_FLOAT_EQ(guiThemes["default"]->border, 0.02f);
}

struct BadRecord {
    const char* record;
    const char* report; // what the report names
};

// A record with a value that cannot be read builds nothing; the next
// record still loads.
TEST_F(LayoutFileTest, UnreadableValuesBuildNothing)
{
    // The rows cover a word in place of a number, a number too large for a 32-bit int, a flag that
    // is neither 0 nor 1, and a bad value in the last place, after good ones. The final two rows
    // fail at a page number, so there the report names only the record type.
    const BadRecord cases[] = {
        {"CADD Text bad NULL 0 0 abc 3", "CADD record Text bad"},
        {"CADD Text bad NULL 0 0 99999999999 3", "CADD record Text bad"},
        {"CADD Win bad NULL 0 0 2 caption", "CADD record Win bad"},
        {"CADD Frame bad NULL 0 0 yes", "CADD record Frame bad"},
        {"CADD Slide bad NULL 0 0 0.5 wide", "CADD record Slide bad"},
        {"CADD Butt bad NULL 0 0 TEX big 0.1", "CADD record Butt bad"},
        {"CADD Butt bad NULL left 0 B", "CADD record Butt bad"},
        {"TADD one tw Butt bad 0 0 B", "TADD record"},
        {"NTAB tw first bad", "NTAB record"},
    };
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.record);
        ResetToolkit();
        // tw comes first so the TADD and NTAB rows have a real target, and good comes after so
        // that its presence proves reading resumed at the next record.
        std::string err = Load("CADD TWin tw NULL 0 0\n" + std::string(c.record) + "\nCADD Butt good NULL 0 0 G\n");
        EXPECT_EQ(GetWidget("bad"), nullptr);
        EXPECT_NE(GetWidget("good"), nullptr);
        // A page must not be made before the whole record has been read.
        EXPECT_TRUE(dynamic_cast<TabWindow*>(GetWidget("tw"))->pages.empty());
        // Exactly one report per bad record: the rest of its line must not be taken for further
        // records and reported again.
        std::vector<std::string> reports = LinesStarting(err, "layout file test.gui: ");
        ASSERT_EQ(reports.size(), 1u) << err;
        EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
        // tw and good; the bad record left no unnamed root either.
        EXPECT_EQ(guiRootWindows.size(), 2u);
    }
}

TEST_F(LayoutFileTest, FileEndingInsideARecord)
{
    // None ends in a newline, and each stops before a value its record needs: the Slide's second
    // number, the button's name, the word after the theme file, the text box's rows.
    const char* endings[] = {"CADD Slide s NULL 0 0 0.5", "CADD Butt", "THEM big.theme", "CADD Text t NULL 0 0 4"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        ResetToolkit();
        std::string err = Load(std::string("CADD Butt good NULL 0 0 G\n") + ending);
        // Only good remains; the cut-off record is reported and not built with made-up values.
        EXPECT_EQ(guiRootWindows.size(), 1u);
        EXPECT_EQ(LinesStarting(err, "layout file test.gui: ").size(), 1u) << err;
    }
}

TEST_F(LayoutFileTest, MissingFileGivesOnlyTheDefaultTheme)
{
    // A directory can be opened as a stream on some platforms and fails only when read, so it is
    // tested apart from a name that does not exist.
    std::filesystem::create_directory("folder.gui");
    for (const char* file : {"no-such.gui", "folder.gui"}) {
        SCOPED_TRACE(file);
        ResetToolkit();
        testsupport::StderrCapture capture;
        capture.Start();
        // LoadGUI returns 1 here, yet it has set up the default theme, so widgets can still be
        // made in code.
        EXPECT_EQ(LoadGUI(file), 1);
        std::string err = capture.Stop();
        EXPECT_TRUE(guiRootWindows.empty());
        EXPECT_NE(guiThemes["default"], nullptr);
        EXPECT_EQ(LinesStarting(err, "layout file"), std::vector<std::string>{}) << err;
    }
}

// The files that the test serves from memory; the opener knows no others.
const std::map<std::string, std::string>* servedFiles = nullptr;

// Stands in for OpenToolkitFile. An unknown name gives a stream in the failed state, not a null
// pointer, so the caller tests the stream as it would a file that did not open. servedFiles must
// be set first.
std::unique_ptr<std::istream> OpenServed(const std::string& name)
{
    auto stream = std::make_unique<std::istringstream>();
    auto file = servedFiles->find(name);
    if (file != servedFiles->end())
        stream->str(file->second);
    else
        stream->setstate(std::ios::failbit);
    return stream;
}

// Every widget with its kind, place, size and theme's font scale.
std::string DescribeWidgets()
{
    std::ostringstream out;
    // A name whose widget is gone stays in guiWidgets with a null pointer, hence the test. No
    // address is printed, since those differ between two loads of the same layout.
    for (const auto& entry : guiWidgets)
        if (const GLWidget* w = entry.second)
            out << entry.first << ' ' << w->GetTypeName() << ' ' << w->position << ' ' << w->size << ' '
                << w->theme->fontScale << ' ' << w->children.size() << '\n';
    return out.str();
}

// A layout and the files it names read the same from memory, through the
// layout reader's stream entry and guiOpenFile, as from the disk.
TEST_F(LayoutFileTest, TextsFromMemoryReadAsTheirFiles)
{
    ThemeValues big;
    big.fontX = 0.08f;
    // The files reach each other by name: mem.gui reads gui.cfg and t.theme, and missing.theme is
    // absent from both sources so that the failure message is compared too. A TWin record could
    // not be used here, as its log line prints addresses.
    const std::map<std::string, std::string> files = {
        {"default.theme", ThemeValues().FileText()},
        {"t.theme", big.FileText()},
        {"gui.cfg", "no-such-font.ttf\nx\n0 0 1 1\n0 0 1 1\n0 0 1 1\n0 0 1 1\n0 0 1 1\n0.25\n"},
        {"mem.gui", "CONF gui.cfg\n"
                    "CADD Win w NULL 0 0 1 W\n"
                    "THEM t.theme x\n"
                    "CADD Combo c w 0 0.2\n"
                    "TEXT c item\n"
                    "THEM missing.theme x\n"
                    "CADD Text t w 0 0.4 5 2\n"
                    "SOLID\n"},
    };
    for (const auto& file : files)
        Write(file.first, file.second);
    testsupport::StderrCapture capture;
    capture.Start();
    LoadGUI("mem.gui");
    MessageBox("box", MessageBoxOK);
    const std::string fromDisk = capture.Stop();
    const std::string diskWidgets = DescribeWidgets();
    ResetToolkit();
    // Removed before the second load; a reader that still went to the disk would otherwise find
    // the files and pass unnoticed.
    for (const auto& file : files)
        std::remove(file.first.c_str());

    servedFiles = &files;
    // From here on files come from the map. The opener is set back below, before the local map
    // that servedFiles points to goes out of scope.
    guiOpenFile = OpenServed;
    std::istringstream layout(files.at("mem.gui"));
    capture.Start();
    LoadGUI(layout, "mem.gui");
    MessageBox("box", MessageBoxOK);
    const std::string fromMemory = capture.Stop();
    guiOpenFile = OpenToolkitFile;

    // Equal logs mean the same files were tried in the same order with the same outcome, the
    // message box's theme included.
    EXPECT_EQ(fromMemory, fromDisk);
    EXPECT_EQ(DescribeWidgets(), diskWidgets);
    EXPECT_NE(fromDisk.find("cannot open theme file missing.theme\n"), std::string::npos) << fromDisk;
    EXPECT_FLOAT_EQ(guiFadeRate, 0.25f);
    EXPECT_FLOAT_EQ(GetWidget("c")->theme->fontScale.x, 0.08f);
}

// A suite of its own, since googletest lets a suite use only one fixture class.
class LayoutFileGLTest : public GuiGLTest {};

// Without a readable "default.theme" the default theme is the built-in
// one with its image, "gui.tga"; a directory of that name is no file.
TEST_F(LayoutFileGLTest, DefaultThemeWithoutItsFileIsBuiltIn)
{
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "directory" : "missing");
        ResetToolkit();
        // remove_all takes a file or a directory and does not mind if neither is there.
        std::filesystem::remove_all("default.theme");
        if (directory)
            std::filesystem::create_directory("default.theme");
        std::string err = Load("CADD Butt b NULL 0 0 B\n");
        // Falling back is silent: no theme file is announced as being read.
        EXPECT_EQ(err.find("reading theme"), std::string::npos) << err;
        Theme* theme = guiThemes["default"];
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(GetWidget("b")->theme, theme);
        EXPECT_FLOAT_EQ(theme->border, 0.005f);
        EXPECT_NE(theme->texture.id, 0u);
        ASSERT_FALSE(textureRegistry.empty());
        // The image of the built-in theme is the last texture requested.
        EXPECT_EQ(textureRegistry.back().request, TextureRequest("gui.tga", 0));
    }
}

TEST_F(LayoutFileTest, ProgressLines)
{
    // The bare CHLD line logs an empty kind and name, and the record after it is read as usual.
    // Gizmo gets its "adding a" line too, as that is written before the kind is found to be
    // unknown.
    std::string err = Load("CADD Win w NULL 0 0 1 Main window\n"
                           "CADD Win fixed w 0 0 0 Fixed\n"
                           "CHLD\n"
                           "CADD TWin tw NULL 0.5 0.25\n"
                           "CADD TWin inner w 0 0\n"
                           "CADD Gizmo g w 0 0\n"
                           "CADD Text t w 0 0 10 3\n");
    // The prefix "add" catches both "adding" and "added". In the tab window line the parent comes
    // before the position and the theme after it, and a null pointer prints as 0. The line for
    // inner holds a real address, so it is copied from the log here and checked separately below.
    EXPECT_EQ(LinesStarting(err, "add"), (std::vector<std::string>{
                                             "adding a 'Win' - w",
                                             "adding window w 1",
                                             "adding a 'Win' - fixed",
                                             "adding window fixed 0",
                                             "adding a '' - ",
                                             "adding a 'TWin' - tw",
                                             "adding tabwindow tw 0 (0.5, 0.25, 0, 1) 0",
                                             "added tabwindow",
                                             "adding a 'TWin' - inner",
                                             LinesStarting(err, "adding tabwindow inner")[0],
                                             "added tabwindow",
                                             "adding a 'Gizmo' - g",
                                             "adding a 'Text' - t",
                                         }));
    std::ostringstream inner;
    inner << "adding tabwindow inner " << static_cast<void*>(GetWidget("w")) << " (0, 0, 0, 1) 0";
    EXPECT_EQ(LinesStarting(err, "adding tabwindow inner")[0], inner.str());
    // The text box's own two lines, with the built-in font scale.
    EXPECT_EQ(LinesStarting(err, "textbox "), (std::vector<std::string>{"textbox 10 3"}));
    ASSERT_EQ(LinesStarting(err, "dim: ").size(), 1u);
}

TEST_F(LayoutFileTest, TabWindowProgressLineNamesTheTheme)
{
    Write("t.theme", ThemeValues().FileText());
    // The theme is the last field of the line: with a THEM record in force its address stands
    // where the 0 was.
    std::string err = Load("THEM t.theme x\nCADD TWin tw NULL 0 0\n");
    std::ostringstream expected;
    expected << "adding tabwindow tw 0 (0, 0, 0, 1) " << static_cast<void*>(guiThemes["t.theme"]);
    EXPECT_EQ(LinesStarting(err, "adding tabwindow"), (std::vector<std::string>{expected.str()}));
}

TEST_F(LayoutFileTest, TabPagesFromRecords)
{
    // Page 1 is filled before page 0, so the order of the TADD records does not decide which page
    // is shown. Blanks before a title are dropped, and its \n stays as two characters. Page -1 and
    // the parent NULL add nothing.
    Load("CADD TWin tw NULL 0 0\n"
         "NTAB tw 0 First page\n"
         "NTAB tw 1   Second\\n\n"
         "TADD 1 tw Butt b 0 0 B\n"
         "TADD 0 tw Butt a 0 0 A\n"
         "NTAB tw -1 ignored\n"
         "NTAB NULL 0 none\n");
    TabWindow* tw = dynamic_cast<TabWindow*>(GetWidget("tw"));
    ASSERT_EQ(tw->pages.size(), 2u);
    EXPECT_EQ(tw->pages[0].title, "First page");
    EXPECT_EQ(tw->pages[1].title, "Second\\n");
    // A tab button is named "__", the tab window's name, "tab", the page number and the title.
    EXPECT_NE(GetWidget("__twtab0First page"), nullptr);
    // Fitted at the end: page 0 is shown.
    EXPECT_EQ(Names(tw->children), (std::vector<std::string>{"a"}));
}

// The toolkit deletes its own widgets (the message box's when it closes,
// a tab button when its page is renamed), so a layout may neither make a
// widget under such a name nor take one as a parent.
TEST_F(LayoutFileTest, ToolkitNamesAreRefused)
{
    // Renaming page 0 to B deletes the button __twtab0A. Had v or b been accepted as its children,
    // CENTRE and SOLID would then work on widgets whose parent is gone.
    std::string err = Load("CADD TWin tw NULL 0 0\n"
                           "NTAB tw 0 A\n"
                           "CADD Win v __twtab0A 0 0 1 V\n"
                           "CADD Butt b __twtab0A 0 0 B\n"
                           "CADD Butt __msgbox_ok NULL 0 0 OK\n"
                           "TADD 0 tw Label __x 0 0 X\n"
                           "NTAB tw 0 B\n"
                           "CENTRE v\n"
                           "SOLID\n");
    EXPECT_EQ(GetWidget("v"), nullptr);
    EXPECT_EQ(GetWidget("b"), nullptr);
    EXPECT_EQ(GetWidget("__msgbox_ok"), nullptr);
    EXPECT_EQ(GetWidget("__x"), nullptr);
    EXPECT_EQ(LinesStarting(err, "layout file test.gui: parent __twtab0A belongs to the toolkit; nothing built").size(),
              2u);
    EXPECT_EQ(LinesStarting(err, "layout file test.gui: widget name __").size(), 2u);
    // Only tw: a refused parent, unlike an unknown one, does not turn the widget into a root.
    EXPECT_EQ(guiRootWindows.size(), 1u);
}

} // namespace

namespace {

// What the toolkit holds lives until the process ends. This test frees
// nothing: under the leak checker it fails at exit if any of it is no
// longer reachable once the static registries are gone.
TEST(ToolkitLifetime, WidgetsAndThemesOutliveTheRegistries)
{
    // A plain TEST has no fixture, so the directory, viewport and theme files are set up here by
    // hand.
    testsupport::TempDir dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    guiReadViewport = FakeViewport;
    dir.Write("default.theme", ThemeValues().FileText());
    dir.Write("t.theme", ThemeValues().FileText());
    // The layout takes the paths where a pointer may be dropped: a second theme, a page renamed
    // from A to B, and a second widget b that takes over the name of the first.
    dir.Write("my.gui", "CADD Win w NULL 0 0 1 W\n"
                        "THEM t.theme x\n"
                        "CADD Combo c w 0 0\n"
                        "TEXT c item\n"
                        "CADD TWin tw w 0 0\n"
                        "NTAB tw 0 A\n"
                        "NTAB tw 0 B\n"
                        "TADD 0 tw Text t 0 0 5 2\n"
                        "CADD Butt b NULL 0 0 B\n"
                        "CADD Butt b NULL 0 0 again\n");
    testsupport::StderrCapture quiet;
    quiet.Start();
    LoadGUI("my.gui");
    MessageBox("first", MessageBoxOKCancel);
    // Setting the flag replaces a real mouse click; GUIUpdate then closes the box, so a second one
    // can be opened.
    GetWidget("__msgbox_cancel")->clicked = true;
    GUIUpdate(0);
    // This box stays open, so its widgets are among those that must still be reachable at exit.
    MessageBox("second", MessageBoxOK);
    quiet.Stop();
    EXPECT_NE(GetWidget("__msgbox"), nullptr);
    // Leaves the temporary directory before dir is destroyed at the end of the scope.
    ASSERT_EQ(chdir(cwd), 0);
}

} // namespace
