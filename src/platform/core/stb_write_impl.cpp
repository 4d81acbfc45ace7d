// The one copy of stb_image_write's code in the program.
//
// Its JPEG bit writer shifts negative ints left: every compiler we build with
// does the obvious thing, but C++17 calls it undefined, so a sanitizer build
// would stop on the first JPG export. Every function of the library is
// therefore compiled without the shift check (the standard headers it uses
// are included first, so the keyword macro never reaches them). Only GCC, the
// sanitizer build's compiler, takes the attribute on the library's static
// variables too; clang (the browser build's) refuses it there.
#include <cassert>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__) && !defined(__clang__)
#define static static __attribute__((no_sanitize("shift")))
#include <stb_image_write.h>
#undef static
#else
#include <stb_image_write.h>
#endif
