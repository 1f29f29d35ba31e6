#include "gui/MessageBox.h"

#include "core/Report.h"
#include "gui/Button.h"
#include "gui/Frame.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/Label.h"
#include "gui/SharedThemes.h"
#include "gui/Theme.h"

#include <utility>
#include <vector>

namespace {

const char* const windowName = "__msgbox";
const char* const messageName = "__msgbox_message";
const char* const frameName = "__msgbox_frm";

struct AnswerButton {
    const char* name;
    const char* caption;
    MessageBoxAnswer answer;
};

// In the order in which a click is looked for: a later one wins.
const AnswerButton answerButtons[] = {
    {"__msgbox_ok", "OK", AnswerOK},
    {"__msgbox_cancel", "Cancel", AnswerCancel},
    {"__msgbox_yes", "Yes", AnswerYes},
    {"__msgbox_no", "No", AnswerNo},
};

const AnswerButton& ButtonFor(MessageBoxAnswer answer)
{
    for (const AnswerButton& b : answerButtons)
        if (b.answer == answer)
            return b;
    return answerButtons[0];
}

// The answers of a code's buttons, left to right; empty for an unknown code.
std::vector<MessageBoxAnswer> ButtonRow(int code)
{
    switch (code) {
    case MessageBoxOK: return {AnswerOK};
    case MessageBoxOKCancel: return {AnswerOK, AnswerCancel};
    case MessageBoxYesNo: return {AnswerYes, AnswerNo};
    case MessageBoxYesNoCancel: return {AnswerYes, AnswerNo, AnswerCancel};
    default: return {};
    }
}

} // namespace

int MessageBox(std::string text, int buttons)
{
    // Read again on every call; an open box keeps the record it was built with.
    Theme* theme = StoreNewTheme("messagebox");
    ReadTheme(theme, "messagebox.theme");

    std::vector<MessageBoxAnswer> row = ButtonRow(buttons);
    if (row.empty()) {
        // Such a box could never be closed, and would block every later one.
        ReportLine("MessageBox: unknown button code ", buttons, ", no box opened");
        return 1;
    }
    if (GetWidget(windowName))
        return 1;

    GLWindow* window = new GLWindow(windowName, nullptr, Vector4(0, 0, 0, 1), theme, "Message box", true);
    guiRootWindows.push_back(window);
    Label* message = new Label(messageName, window, Vector4(0, 0.2f, 0, 1), theme, text);
    window->AddChild(message);

    GLWidget* buttonRow = nullptr;
    if (buttons == MessageBoxOK) {
        const AnswerButton& ok = ButtonFor(AnswerOK);
        buttonRow = new Button(ok.name, window, Vector4(0, 0, 0, 1), theme, ok.caption);
        window->AddChild(buttonRow);
    } else {
        Frame* frame = new Frame(frameName, window, Vector4(0, 0, 0, 1), theme, false);
        window->AddChild(frame);
        // 0.2 apart whatever the widths of the captions.
        for (size_t i = 0; i < row.size(); ++i) {
            const AnswerButton& b = ButtonFor(row[i]);
            Vector4 position(0.2f * static_cast<float>(i), 0, 0, 1);
            frame->AddChild(new Button(b.name, frame, position, theme, b.caption));
        }
        buttonRow = frame;
    }

    window->FitToChildren();
    window->Center(buttonRow, true, false);
    window->Center(message, true, false);
    Vector4 bounds = window->GetBounds();
    window->Move(Vector4(-(bounds.z - bounds.x) / 2, -(bounds.w - bounds.y) / 2, 0, 1));
    return 1;
}

int TakeMessageBoxResult()
{
    int result = guiMessageBoxResult;
    guiMessageBoxResult = AnswerNone;
    return result;
}

int CloseAnsweredMessageBox()
{
    bool closing = false;
    for (const AnswerButton& b : answerButtons) {
        GLWidget* button = GetWidget(b.name);
        if (button && button->TakeClicked()) {
            closing = true;
            guiMessageBoxResult = b.answer;
        }
    }
    if (!closing)
        return 1;
    // The window does not delete its children: every part goes by itself,
    // the frame too, and no name is left holding a deleted widget.
    DeleteWidget(GetWidget(windowName));
    for (const AnswerButton& b : answerButtons)
        DeleteWidget(GetWidget(b.name));
    DeleteWidget(GetWidget(messageName));
    DeleteWidget(GetWidget(frameName));
    return 1;
}
