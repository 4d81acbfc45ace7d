# Building for any x86-64 Linux with glibc 2.31 or newer: clang compiles
# against a Debian 11 root (its glibc, and GCC 10's C++ library, linked in
# statically) rather than this machine's newer C library, so the programs
# ask for no symbol that Debian 11 lacks. VZ_PORTABLE_ROOT is that root,
# with SDL2, libepoxy and OpenAL Soft built into its /usr/local by
# scripts/portable.sh.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET x86_64-linux-gnu)

set(VZ_PORTABLE_ROOT "$ENV{VZ_PORTABLE_ROOT}" CACHE PATH "A Debian 11 root to build against")
set(CMAKE_SYSROOT ${VZ_PORTABLE_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Compiler checks read this file again, in the same process: they get the
# root too, so the environment stays as set.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VZ_PORTABLE_ROOT)
if(VZ_PORTABLE_ROOT)
  set(ENV{PKG_CONFIG_LIBDIR}
      "${VZ_PORTABLE_ROOT}/usr/local/lib/pkgconfig:${VZ_PORTABLE_ROOT}/usr/lib/x86_64-linux-gnu/pkgconfig:${VZ_PORTABLE_ROOT}/usr/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VZ_PORTABLE_ROOT}")
endif()

# The C++ and GCC runtimes linked in: a system's own may be older than GCC
# 10's. What SDL2 (static) needs of the C library comes last on the line.
# --as-needed: a library named on the line but not called stays out of
# what the program asks a system for.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,--as-needed")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,--as-needed")
set(CMAKE_C_STANDARD_LIBRARIES "-lm -ldl -lpthread -lrt")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lm -ldl -lpthread -lrt")
