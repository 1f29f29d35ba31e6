/*
 * Builds widgets from a text of keyword records, one to a line, and enters them into the toolkit's
 * registries. LoadGUI stores a new default theme first; LayoutReader then takes each keyword,
 * reads its values from the stream and builds a widget or changes one found by name, so a parent
 * must exist before a record names it. Windows, frames and tab windows with a parent wait in lists
 * until a SOLID record or, if there is none, the end of the text. They are then attached, and the
 * roots are fitted to their children.
 */
#include "gui/LayoutFile.h"

#include "core/Report.h"
#include "core/TextUtils.h"
#include "gui/Button.h"
#include "gui/Checkbox.h"
#include "gui/Combobox.h"
#include "gui/Frame.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/GUIConfig.h"
#include "gui/Label.h"
#include "gui/Optionbox.h"
#include "gui/SharedThemes.h"
#include "gui/Slider.h"
#include "gui/TabWindow.h"
#include "gui/Textbox.h"
#include "gui/Theme.h"
#include "gui/TokenReading.h"

#include <cctype>
#include <vector>

namespace {

// Longest rest-of-line text; the rest of a longer line is discarded.
const size_t maxTextLength = 511;

// Serves one reading of one text. It holds only a reference to the stream, which must outlive it,
// and it does not delete the widgets it makes: their constructor puts them on the toolkit's own
// list.
class LayoutReader {
public:
    LayoutReader(std::istream& initialIn, const std::string& initialFile) : in(initialIn), file(initialFile) {}
    void Run();

private:
    // Each record returns false when one of its values cannot be read;
    // then nothing has been built for it.
    bool Record(const std::string& keyword, std::string& what);
    bool CreateWidget(bool tabPage, std::string& what);
    // The widget of a kind with its own values read; null for an unknown
    // kind. container is set for the kinds whose attachment waits.
    bool MakeWidget(const std::string& kind, const std::string& name, GLWidget* parent, Vector4 position,
                    GLWidget*& widget, bool& container);
    bool Centre(bool horizontal, bool vertical);
    bool SelectTheme();
    void Place(GLWidget* widget, GLWidget* parent, bool container, bool tabPage, int tab);
    void AttachPending();

    bool Word(std::string& word) { return static_cast<bool>(in >> word); }
    template <class T> bool Value(T& value) { return ReadValue(in, value); }
    std::string RestOfLine();
    // Names beginning with "__" are the toolkit's own widgets' (message
    // box, tab buttons, arrow buttons), which the toolkit deletes by name
    // or at will: a record that names one as its widget or its parent is
    // reported (true) and builds nothing.
    bool ToolkitName(const std::string& word, const char* role);

    std::istream& in;
    std::string file;
    // Null until a THEM record; widgets built before that take the default theme.
    Theme* currentTheme = nullptr;
    // Three lists in step: entry i of each describes one waiting attachment, and a tab of -1
    // stands for a plain AddChild.
    std::vector<GLWidget*> pendingChildren;
    std::vector<GLWidget*> pendingParents;
    std::vector<int> pendingTabs;
    // Set by a SOLID record; Run then makes no attachment of its own at the end.
    bool solidApplied = false;
};

void LayoutReader::Run()
{
    std::string keyword;
    while (in >> keyword) {
        std::string what;
        if (keyword.compare(0, 2, "//") != 0 && !Record(keyword, what)) {
            ReportLine("layout file ", file, ": a value of the ", keyword, " record", (what.empty() ? "" : " " + what),
                       " cannot be read; nothing built for it");
            // A failed read leaves the stream failed, which would end the loop and lose the
            // remaining records. At the end of the text the next read fails again, so the loop
            // still stops.
            in.clear();
        }
        // Records take only the values they need; whatever else stands on the line is dropped
        // here, comments included.
        SkipRestOfLine(in);
    }
    if (!solidApplied)
        AttachPending();
}

bool LayoutReader::Record(const std::string& keyword, std::string& what)
{
    if (keyword == "CONF") {
        std::string config;
        if (!Word(config))
            return false;
        // The result is not used: a configuration that fails to load does not stop the layout.
        LoadGUIConfig(config);
        return true;
    }
    if (keyword == "CADD")
        return CreateWidget(false, what);
    if (keyword == "TADD")
        return CreateWidget(true, what);
    if (keyword == "CHLD") {
        ReportLine("adding a '' - ");
        return true;
    }
    if (keyword == "NTAB") {
        std::string window;
        int index = 0;
        if (!Word(window) || !Value(index))
            return false;
        // NULL is tested before the lookup because GetWidget enters any name it does not find.
        GLWidget* widget = window == "NULL" ? nullptr : GetWidget(window);
        std::string title = RestOfLine();
        if (widget)
            widget->AddTab(static_cast<uint32_t>(index), title);
        return true;
    }
    if (keyword == "TEXT") {
        std::string target;
        if (!Word(target))
            return false;
        if (target == "NULL")
            return true;
        GLWidget* widget = GetWidget(target);
        // A text has to fit on one line of the file, so a line break is written as a backslash and
        // an n, two characters that become one newline here.
        std::string item = ReplaceAll("\\n", "\n", RestOfLine());
        if (widget)
            widget->AddItem(item);
        return true;
    }
    if (keyword == "SOLID") {
        AttachPending();
        solidApplied = true;
        return true;
    }
    if (keyword == "CENTREX")
        return Centre(true, false);
    if (keyword == "CENTREY")
        return Centre(false, true);
    if (keyword == "CENTRE")
        return Centre(true, true);
    if (keyword == "THEM")
        return SelectTheme();
    // An unknown keyword counts as read, so its line is passed over without a report.
    return true;
}

std::string LayoutReader::RestOfLine()
{
    std::string text;
    // The limit includes leading blanks, which are cut only afterwards: two blanks and 600 letters
    // give 509 letters.
    while (text.size() < maxTextLength) {
        int c = in.peek();
        // The newline stays unread for the SkipRestOfLine in Run; if it were taken here, that call
        // would drop the next record.
        if (c == std::char_traits<char>::eof() || c == '\n')
            break;
        text += static_cast<char>(in.get());
    }
    size_t start = 0;
    // The cast is needed because isspace is undefined for negative values, which a plain char may
    // hold.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

bool LayoutReader::ToolkitName(const std::string& word, const char* role)
{
    if (word.compare(0, 2, "__") != 0)
        return false;
    ReportLine("layout file ", file, ": ", role, " ", word, " belongs to the toolkit; nothing built");
    return true;
}

bool LayoutReader::CreateWidget(bool tabPage, std::string& what)
{
    int tab = -1;
    std::string kind, name, parentWord;
    if (tabPage) {
        // The order of words differs: TADD has tab, parent, kind, name, while CADD has kind, name,
        // parent.
        if (!Value(tab) || !Word(parentWord) || !Word(kind) || !Word(name))
            return false;
    } else if (!Word(kind) || !Word(name) || !Word(parentWord)) {
        return false;
    }
    // Set as soon as kind and name are known, so that Run can name the widget if a later value
    // fails.
    what = kind + " " + name;
    float x = 0, y = 0;
    if (!Value(x) || !Value(y))
        return false;
    // True although nothing is built: the refusal has been reported already, and false would make
    // Run report the record again.
    if (ToolkitName(name, "widget name") || ToolkitName(parentWord, "parent"))
        return true;
    // A parent name that is not found gives null just as NULL does, and the widget then becomes a
    // root.
    GLWidget* parent = parentWord == "NULL" ? nullptr : GetWidget(parentWord);
    ReportLine("adding a '", kind, "' - ", name);

    GLWidget* widget = nullptr;
    bool container = false;
    if (!MakeWidget(kind, name, parent, Vector4(x, y, 0, 1), widget, container))
        return false;
    if (!widget)
        return true;
    Place(widget, parent, container, tabPage, tab);
    if (kind == "TWin")
        ReportLine("added tabwindow");
    return true;
}

bool LayoutReader::MakeWidget(const std::string& kind, const std::string& name, GLWidget* parent, Vector4 position,
                              GLWidget*& widget, bool& container)
{
    // In each branch the values that can fail are read before the widget is made, because
    // construction registers it at once. A false return therefore leaves no half-described widget
    // behind.
    Theme* theme = currentTheme;
    if (kind == "Win") {
        bool movable = false;
        if (!Value(movable))
            return false;
        std::string caption = RestOfLine();
        ReportLine("adding window ", name, " ", movable ? 1 : 0);
        widget = new GLWindow(name, parent, position, theme, caption, movable);
        container = true;
    } else if (kind == "Frame") {
        bool solid = false;
        if (!Value(solid))
            return false;
        widget = new Frame(name, parent, position, theme, solid);
        container = true;
    } else if (kind == "Check") {
        widget = new Checkbox(name, parent, position, theme, RestOfLine());
    } else if (kind == "Opt") {
        widget = new Optionbox(name, parent, position, theme, RestOfLine());
    } else if (kind == "Combo") {
        widget = new Combobox(name, parent, position, theme);
    } else if (kind == "Butt") {
        std::string caption;
        if (!Word(caption))
            return false;
        // TEX in place of a caption means that a width and a height follow; any other word is the
        // caption itself.
        if (caption == "TEX") {
            float width = 0, height = 0;
            if (!Value(width) || !Value(height))
                return false;
            widget = new Button(name, parent, position, theme, Vector4(width, height, 0, 1));
        } else {
            widget = new Button(name, parent, position, theme, caption);
        }
    } else if (kind == "Slide") {
        float extentX = 0, extentY = 0;
        if (!Value(extentX) || !Value(extentY))
            return false;
        widget = new Slider(name, parent, position, theme, Vector4(extentX, extentY, 0, 1));
    } else if (kind == "Text") {
        int columns = 0, rows = 0;
        if (!Value(columns) || !Value(rows))
            return false;
        widget = new Textbox(name, parent, position, theme, columns, rows);
    } else if (kind == "Label") {
        widget = new Label(name, parent, position, theme, ReplaceAll("\\n", "\n", RestOfLine()));
    } else if (kind == "TWin") {
        ReportLine("adding tabwindow ", name, " ", static_cast<void*>(parent), " ", position, " ",
                   static_cast<void*>(theme));
        widget = new TabWindow(name, parent, position, theme);
        container = true;
    }
    return true;
}

void LayoutReader::Place(GLWidget* widget, GLWidget* parent, bool container, bool tabPage, int tab)
{
    if (!parent) {
        guiRootWindows.push_back(widget);
    } else if (container) {
        // Attached at SOLID or at the end of the file, after the widgets that
        // later records put into it.
        pendingChildren.push_back(widget);
        pendingParents.push_back(parent);
        pendingTabs.push_back(tabPage ? tab : -1);
    } else if (tabPage) {
        parent->AddTabChild(static_cast<uint32_t>(tab), widget);
    } else {
        parent->AddChild(widget);
    }
}

void LayoutReader::AttachPending()
{
    // Attached in the order of the records. The parents already hold their simple widgets, which
    // Place adds straight away.
    for (size_t i = 0; i < pendingChildren.size(); ++i) {
        if (pendingTabs[i] != -1)
            pendingParents[i]->AddTabChild(static_cast<uint32_t>(pendingTabs[i]), pendingChildren[i]);
        else
            pendingParents[i]->AddChild(pendingChildren[i]);
    }
    // Once attached they are done: a later SOLID must not attach them again.
    pendingChildren.clear();
    pendingParents.clear();
    pendingTabs.clear();
    // Fitting comes last because each root sizes itself from the tree below it. The list is
    // global, so roots from an earlier file are fitted again too.
    for (size_t i = 0; i < guiRootWindows.size(); ++i)
        guiRootWindows[i]->FitToChildren();
}

bool LayoutReader::Centre(bool horizontal, bool vertical)
{
    std::string name;
    if (!Word(name))
        return false;
    GLWidget* widget = GetWidget(name);
    if (!widget)
        return true;
    if (widget->parent) {
        // Uses the bounds of this moment: a record placed before SOLID works with sizes from
        // before that fitting. The parent is known from construction, so a widget still waiting to
        // be attached can be centred as well.
        widget->parent->Center(widget, horizontal, vertical);
        return true;
    }
    // A root: the centre of its bounds goes where their lower-left corner was.
    Vector4 b = widget->GetBounds();
    // Bounds from 0.2 to 0.6 give dx = -0.2; the widget then spans 0 to 0.4, with its centre at
    // 0.2.
    float dx = (b.z - b.x) / -2, dy = (b.w - b.y) / -2;
    widget->Move(Vector4(horizontal ? dx : 0, vertical ? dy : 0, 0, 1));
    return true;
}

bool LayoutReader::SelectTheme()
{
    std::string themeFile, unused;
    // The second word has no effect but must be there, or the record counts as unreadable and the
    // theme stays as it was.
    if (!Word(themeFile) || !Word(unused))
        return false;
    // The key is the word as written; the file is read the first time only.
    currentTheme = SharedTheme(themeFile);
    return true;
}

} // namespace

int LoadGUI(std::string file)
{
    // The temporary pointer lives until the whole expression ends, so the stream stays open
    // throughout the reading.
    return LoadGUI(*guiOpenFile(file), file);
}

int LoadGUI(std::istream& in, const std::string& file)
{
    // A new record each time; widgets of an earlier file keep the old one.
    Theme* defaultTheme = StoreNewTheme("default");
    std::unique_ptr<std::istream> defaults = guiOpenFile("default.theme");
    // The pointer is used without a null test, so a function put into guiOpenFile has to return a
    // stream object even when the file does not open. A failed stream selects the built-in
    // defaults.
    if (*defaults)
        ReadTheme(defaultTheme, *defaults, "default.theme");
    else
        defaultTheme->SetDefaults();

    LayoutReader reader(in, file);
    // A stream that has already failed yields no keyword: Run then just fits the existing roots,
    // and the result is 1 all the same.
    reader.Run();
    return 1;
}
