# The window's icon compiled into the game: the bare RGBA pixels that
# scripts/icons.sh writes beside the icon PNGs become a C++ array, so the
# game reads no file for it and needs no PNG decoder. Re-made whenever the
# pixels change.
set(VZ_WINDOW_ICON_PIXELS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/varnek-zolt-64.rgba)
set(VZ_WINDOW_ICON_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/window_icon_pixels.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VZ_WINDOW_ICON_PIXELS})

file(SIZE ${VZ_WINDOW_ICON_PIXELS} vz_icon_bytes)
if(NOT vz_icon_bytes EQUAL 16384)  # 64 x 64 RGBA8
  message(FATAL_ERROR "${VZ_WINDOW_ICON_PIXELS} holds ${vz_icon_bytes} bytes, not 64 x 64 RGBA8 pixels")
endif()
file(READ ${VZ_WINDOW_ICON_PIXELS} vz_icon_hex HEX)
# 32 bytes to a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," vz_icon_bytes_text "${vz_icon_hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n    " vz_icon_bytes_text "${vz_icon_bytes_text}")
file(CONFIGURE OUTPUT ${VZ_WINDOW_ICON_SOURCE} CONTENT
"// Made by cmake/window_icon.cmake from packaging/icons/varnek-zolt-64.rgba.
#include \"game/window_icon.h\"

const unsigned char kWindowIconPixels[kWindowIconSize * kWindowIconSize * 4] = {
    ${vz_icon_bytes_text}
};
" @ONLY)
target_sources(varnek PRIVATE ${VZ_WINDOW_ICON_SOURCE})
