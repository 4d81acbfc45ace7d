// The OpenGL API the shared drawing code is written against: the calls and
// GLSL that OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2) have in common. The
// desktop loads GL through libepoxy; the browser build gets WebGL 2 under the
// GLES 3 names. The shader sources are written once, in GLSL that both
// "#version 330 core" and "#version 300 es" accept; only the first lines, the
// prelude each backend gives for its context (backendGlslPrelude), differ.
//
// Every prelude defines SCREEN_SPACE, which marks what the vertex shader
// hands the fragment shader. Every picture is flat (w is 1 at every vertex),
// so values interpolated straight across the screen are the same as
// perspective-correct ones and spare a GL that shades on the CPU a divide
// per value at every pixel (bench/frame_instructions.sh). GLSL ES 3.00 has
// no noperspective, and there the GPU's interpolation gives the same picture.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
