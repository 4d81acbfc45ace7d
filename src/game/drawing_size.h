// The size of the game's picture: the window it opens at, the capture's
// image, and the space every position of the game is given in (game pixels,
// y down). Smaller and larger windows show this picture scaled.
#pragma once

constexpr int kDrawingWidth = 1280;  // px
constexpr int kDrawingHeight = 720;  // px
