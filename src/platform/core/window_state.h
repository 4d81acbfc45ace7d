// The window's life as the game sees it, shared by the backends: whether one
// is open (IsWindowReady), why the last InitWindow left none
// (GetWindowFailure), whether the player asked to close it
// (WindowShouldClose), and closing it (CloseWindow), whose backend part each
// backend gives as closeBackendWindow.
#pragma once

// Who calls: a backend's InitWindow. What fails from now on, until
// windowOpened.
void windowSetFailure(int failure);
// The window is open, nothing failed, no close asked for.
void windowOpened();
// The player asked to close the window: its close button, the system's quit.
void windowRequestClose();
// A key went down (not a repeat): the exit key asks to close.
void windowKeyWentDown(int key);

// Defined by each backend; CloseWindow calls it after releasing the font atlas
// and the batch, while the GL context is still current: the backend's own
// context, window, listeners and sizes go.
void closeBackendWindow();
