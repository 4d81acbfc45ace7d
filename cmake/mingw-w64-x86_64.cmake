# Cross-building for 64-bit Windows with Debian's MinGW-w64 (GCC, posix
# thread model: the win32 one has no std::thread or std::mutex, which OpenAL
# Soft needs). VZ_WINDOWS_PREFIX is where the Windows builds of the game's
# libraries are; pkg-config and find_* look there and nowhere on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VZ_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VZ_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VZ_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VZ_MINGW}-windres)

set(VZ_WINDOWS_PREFIX "$ENV{VZ_WINDOWS_PREFIX}" CACHE PATH "Windows builds of SDL2, libepoxy and OpenAL Soft")
set(CMAKE_FIND_ROOT_PATH /usr/${VZ_MINGW} ${VZ_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Compiler checks read this file again, in the same process: they get the
# prefix too, so the environment stays as set.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VZ_WINDOWS_PREFIX)
if(VZ_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${VZ_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
# SDL2 and libepoxy are static libraries: their own dependencies come too.
set(PKG_CONFIG_ARGN --static)
# Runs the cross-built tests under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Everything linked in (GCC's and MinGW's runtime too), so the game needs no
# DLL but Windows' own and OpenAL's, whose import library is a static archive
# like MinGW's import libraries of Windows' DLLs.
# No link time in the PE headers (--no-insert-timestamp): the same sources
# link to the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
