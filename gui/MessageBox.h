// The toolkit's message box.
#pragma once

// Run by GUIUpdate after every root window is updated: takes the answer of
// a clicked message-box button and closes the box.
int CloseAnsweredMessageBox();
