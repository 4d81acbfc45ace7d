// Touch on the page's canvas, beside window_web.cpp. Internal to the web backend.
#pragma once

// Who calls: window_web.cpp's listen, with the page's other callbacks.
void listenTouch(bool on);
