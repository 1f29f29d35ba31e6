// Puts the widget toolkit back to its state at start-up, for tests and
// fuzzing that build many GUIs in one process.
#pragma once

namespace toolkittest {

// Deletes every kept widget and theme (and themes the registry holds that
// nobody kept) and empties the toolkit's globals.
void ResetToolkit();

// An 800 by 600 viewport, for widget constructors in tests without GL.
void FakeViewport(int viewport[4]);

// Empties the registries and sets the other globals to their start-up
// values, deleting nothing.
void ClearToolkitGlobals();

} // namespace toolkittest
