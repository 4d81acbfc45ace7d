# What makes the game a proper Windows program: the icon Explorer shows, the
# version resource its Properties show, a manifest (Windows 10 and 11, UTF-8
# as the ANSI code page, paths past 260 characters) and the bridge to the
# console it was started from. The icon is made from the PNGs in
# packaging/icons/ by icotool (icoutils), the 256 px one kept as PNG.
if(NOT WIN32)
  return()
endif()
find_program(VZ_ICOTOOL icotool REQUIRED)
set(VZ_WINDOWS_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/windows)
set(VZ_WINDOWS_ICON ${VZ_WINDOWS_DIR}/varnek-zolt.ico)
set(vz_icon_pngs)
foreach(size 16 24 32 48 64 128)
  list(APPEND vz_icon_pngs ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/varnek-zolt-${size}.png)
endforeach()
set(vz_icon_raw ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/varnek-zolt-256.png)
add_custom_command(OUTPUT ${VZ_WINDOWS_ICON}
  COMMAND ${VZ_ICOTOOL} -c -o ${VZ_WINDOWS_ICON} ${vz_icon_pngs} -r ${vz_icon_raw}
  DEPENDS ${vz_icon_pngs} ${vz_icon_raw}
  COMMENT "Making the Windows icon")
configure_file(packaging/windows/varnek-zolt.manifest ${VZ_WINDOWS_DIR}/varnek-zolt.manifest COPYONLY)
configure_file(packaging/windows/varnek-zolt.rc.in ${VZ_WINDOWS_DIR}/varnek-zolt.rc @ONLY)
set_source_files_properties(${VZ_WINDOWS_DIR}/varnek-zolt.rc PROPERTIES
  OBJECT_DEPENDS "${VZ_WINDOWS_ICON};${VZ_WINDOWS_DIR}/varnek-zolt.manifest")
target_sources(varnek-zolt PRIVATE ${VZ_WINDOWS_DIR}/varnek-zolt.rc src/platform/os/windows/console_windows.cpp)
# A desktop program: no console window of its own when started from Explorer.
target_link_options(varnek-zolt PRIVATE -mwindows)
