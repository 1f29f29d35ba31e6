// The toolkit's message box: a movable window centred on the screen with
// a text and one set of answer buttons. Only one is open at a time; its
// answer is polled with TakeMessageBoxResult.
#pragma once

#include <string>

// The answers, one bit each, as guiMessageBoxResult holds them.
enum MessageBoxAnswer : int {
    AnswerNone = 0,
    AnswerOK = 1,
    AnswerCancel = 2,
    AnswerYes = 4,
    AnswerNo = 8,
};

// Button codes, each the sum of the answers of its buttons.
enum MessageBoxButtons : int {
    MessageBoxOK = AnswerOK,
    MessageBoxOKCancel = AnswerOK | AnswerCancel,
    MessageBoxYesNo = AnswerYes | AnswerNo,
    MessageBoxYesNoCancel = AnswerYes | AnswerNo | AnswerCancel,
};

// Opens a box showing text with the buttons of the code, unless a box is
// open. "messagebox.theme" is read again on every call. An unknown code
// is reported and opens nothing. Returns 1.
int MessageBox(std::string text, int buttons);

// The answer waiting (AnswerNone when there is none), then AnswerNone.
int TakeMessageBoxResult();

// Run by GUIUpdate after every root window is updated: takes the answer of
// a clicked message-box button and closes the box.
int CloseAnsweredMessageBox();
