// The toolkit's message box: a movable window centred on the screen with
// a text and one set of answer buttons. Only one is open at a time; its
// answer is polled with TakeMessageBoxResult.
#pragma once

#include <string>

// Button codes, each the sum of the answers of its buttons.
enum MessageBoxButtons {
    MessageBoxOK = 1,
    MessageBoxOKCancel = 3,
    MessageBoxYesNo = 12,
    MessageBoxYesNoCancel = 14,
};

// Opens a box showing text with the buttons of the code, unless a box is
// open. "messagebox.theme" is read again on every call. An unknown code
// is reported and opens nothing. Returns 1.
int MessageBox(std::string text, int buttons);

// The answer waiting (0 none, 1 OK, 2 Cancel, 4 Yes, 8 No), then 0.
int TakeMessageBoxResult();

// Run by GUIUpdate after every root window is updated: takes the answer of
// a clicked message-box button and closes the box.
int CloseAnsweredMessageBox();
