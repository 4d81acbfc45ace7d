// The GLSL of the batch's four kinds of run (textured, solid shapes,
// averaged and magnified glyphs), each blended or opaque and with or
// without a veil, and the programs made from them.
#include "platform/core/batch_gl.h"

#include "platform/backend.h"

#include <string>

namespace {

// Bodies only: compileShader puts the backend's prelude in front (its GLSL
// version), and fragment shaders also kVeilFunction.
//
// PER_QUAD is what linkProgram defines for the colour and the last four
// numbers. A texture quad carries one tint (and one veil) at all four
// corners, so the textured shaders take them flat, as they are at the
// triangle's last vertex, and nothing is interpolated for them per pixel.
// Shapes interpolate theirs: their edges' ramps, and the corner colours of a
// gradient. So do glyphs: a draw with anything flat is not filled as
// rectangles (kVerticesPerPair), which saves a text far more than the flat
// tint does (bench/frame_instructions.sh).
const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aCover;
uniform mat4 uTransform;
SCREEN_SPACE out vec2 vTexCoord;
PER_QUAD out vec4 vColor;
PER_QUAD out vec4 vCover;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    vCover = aCover;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// A veil drawn over the whole target (a flash, a panel's dimming) folded into
// what lies under it: each colour mixed toward the veil's by its amount, as
// blending the veil on top would leave it, so the veil itself is never drawn
// and costs no pass over the pixels. That is each colour times a keep plus an
// add. Opaque draws, which replace the alpha under them, take the veil's
// share of alpha too; blended ones leave it, as the cleared alpha under them
// took it.
//
// Where the veil goes depends on the shader (kVeilBy). A shape's colour is
// its vertices' colour, so the veil is folded into those and its shader is
// unchanged. The textured shader's veiled kind does no more than sample,
// tint and add what the vertices carry, so an opaque texture (the backdrop)
// keeps the cheap path a GL has for such a shader (BM_WindowFrameBusy): it
// takes the keep in the tint and the add in the numbers the shapes use for
// coverage. The averaged shader takes it from uniforms. Runs under no
// veil keep the plain kinds.
const char* const kNoVeilFunction = R"(
vec4 veiled(vec4 c) { return c; }
)";

// What a run writes (toTarget). A blended run hands the GL its colour
// premultiplied by its alpha, and the blend adds it to what is under it times
// one minus that alpha (GL_ONE, GL_ONE_MINUS_SRC_ALPHA): the same "over" as
// blending by the source alpha, for the colour and the alpha alike, and
// cheaper than the colour and the alpha blended apart
// (bench/frame_instructions.sh). An opaque run (blending off) writes its
// texels as they are.
const char* const kPremultiplyFunction = R"(
vec4 toTarget(vec4 c) { return vec4(c.rgb * c.a, c.a); }
)";
const char* const kAsItIsFunction = R"(
vec4 toTarget(vec4 c) { return c; }
)";
const char* const kVeilFunction = R"(
uniform vec4 uVeilKeep;
uniform vec4 uVeilAdd;
vec4 veiled(vec4 c) {
    return c * uVeilKeep + uVeilAdd;
}
)";

// Textures and glyphs at the picture's own size; veiled by the vertices.
const char* const kTexturedVeiledFragmentShader = R"(
SCREEN_SPACE in vec2 vTexCoord;
flat in vec4 vColor;
flat in vec4 vCover;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = toTarget(texture(uTexture, vTexCoord) * vColor + vCover);
}
)";

// Textures, and glyphs drawn at the picture's own size.
const char* const kTexturedFragmentShader = R"(
SCREEN_SPACE in vec2 vTexCoord;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = toTarget(veiled(texture(uTexture, vTexCoord) * vColor));
}
)";

// Glyphs away from the picture's own size, and textures drawn smaller than
// 1:1: each pixel takes the average of the texels its square covers,
// weighted by how much of each it covers, the picture a full-size drawing
// box-filtered down would show. So strokes of the bitmap font never drop out
// below full size, and above it every stroke keeps the same weight, with soft
// edges where it falls between pixels. Up to 4 x 4 texels: a pixel's square is at most 3 texels wide (the
// game draws no text smaller than font size 10 below 0.3 of full size).
//
// Both averaging shaders start with kAveraging (the tint interpolated, see
// kVertexShader): the texels are summed with their colours premultiplied by
// alpha, so a glyph's transparent surround lends it no colour, and the sum
// over the pixel's w.x by w.y square becomes the pixel's colour, tinted and
// veiled.
const char* const kAveraging = R"(
SCREEN_SPACE in vec2 vTexCoord;
SCREEN_SPACE in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
vec4 premultiplied(ivec2 texel) {
    vec4 c = texelFetch(uTexture, texel, 0);
    return vec4(c.rgb * c.a, c.a);
}
vec4 averaged(vec4 sum, vec2 w) {
    sum /= w.x * w.y;
    vec3 rgb = sum.a > 0.0 ? sum.rgb / sum.a : vec3(0.0);
    return toTarget(veiled(vec4(rgb, sum.a) * vColor));
}
)";

const char* const kAveragedFragmentShader = R"(
void main() {
    vec2 size = vec2(textureSize(uTexture, 0));
    vec2 t = vTexCoord * size;
    vec2 w = clamp(fwidth(t), vec2(1.0 / 64.0), vec2(3.0));
    vec2 lo = t - 0.5 * w;
    vec2 hi = t + 0.5 * w;
    ivec2 first = ivec2(floor(lo));
    ivec2 limit = ivec2(size) - 1;
    vec4 sum = vec4(0.0);
    for (int j = 0; j < 4; ++j) {
        float y = float(first.y + j);
        float wy = min(hi.y, y + 1.0) - max(lo.y, y);
        if (wy <= 0.0) break;
        for (int i = 0; i < 4; ++i) {
            float x = float(first.x + i);
            float wx = min(hi.x, x + 1.0) - max(lo.x, x);
            if (wx <= 0.0) break;
            sum += wx * wy * premultiplied(clamp(ivec2(first.x + i, first.y + j), ivec2(0), limit));
        }
    }
    fragColor = averaged(sum, w);
}
)";

// The same average where every pixel's square spans at most one texel across
// (text drawn at its size or larger): at most four texels, fetched at once
// instead of looked for.
const char* const kMagnifiedFragmentShader = R"(
void main() {
    vec2 size = vec2(textureSize(uTexture, 0));
    vec2 t = vTexCoord * size;
    vec2 w = clamp(fwidth(t), vec2(1.0 / 64.0), vec2(1.0));
    vec2 lo = t - 0.5 * w;
    vec2 cell = floor(lo);
    vec2 near = clamp(cell + 1.0 - lo, vec2(0.0), w);  // in the first texel
    vec2 far = w - near;                                // in the next
    ivec2 limit = ivec2(size) - 1;
    ivec2 a = clamp(ivec2(cell), ivec2(0), limit);
    ivec2 b = clamp(ivec2(cell) + 1, ivec2(0), limit);
    vec4 sum = near.x * near.y * premultiplied(a) + far.x * near.y * premultiplied(ivec2(b.x, a.y)) +
               near.x * far.y * premultiplied(ivec2(a.x, b.y)) + far.x * far.y * premultiplied(b);
    fragColor = averaged(sum, w);
}
)";

// Shapes: the vertex colour, its alpha times the coverage of the shape's
// edges that the other numbers carry (batch.h): straight edges as linear
// ramps, which the GL interpolates exactly, and a disc's or ring's rims by
// the distance from its centre, so a round dot costs two triangles. Shapes
// sample no texture: a white one would be read at every pixel they cover.
const char* const kSolidFragmentShader = R"(
SCREEN_SPACE in vec2 vTexCoord;
SCREEN_SPACE in vec4 vColor;
SCREEN_SPACE in vec4 vCover;
out vec4 fragColor;
void main() {
    float d = length(vCover.zw);
    float outer = clamp(min(vTexCoord.x, vCover.x) - d, 0.0, 1.0);
    float inner = clamp(min(vTexCoord.y, vCover.y) + d, 0.0, 1.0);
    fragColor = toTarget(veiled(vec4(vColor.rgb, vColor.a * outer * inner)));
}
)";

GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    const char* const parts[2] = {backendGlslPrelude(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    TraceLog(LOG_WARNING, "GL: shader failed to compile: %s", log);
    glDeleteShader(shader);
    return 0;
}

// A fragment shader's source: the veil function, then what its body shares
// with others (head, may be empty), then the body. perQuad: it takes the
// colour and the last four numbers flat (see kVertexShader).
struct FragmentSource {
    const char* head;
    const char* body;
    bool perQuad;
};

GLuint linkProgram(const FragmentSource& fragmentShader, bool uniformVeil, bool opaque) {
    const std::string source = std::string(uniformVeil ? kVeilFunction : kNoVeilFunction) +
                               (opaque ? kAsItIsFunction : kPremultiplyFunction) +
                               fragmentShader.head + fragmentShader.body;
    const std::string vertexSource =
        std::string(fragmentShader.perQuad ? "#define PER_QUAD flat\n"
                                           : "#define PER_QUAD SCREEN_SPACE\n") +
        kVertexShader;
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource.c_str());
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, source.c_str());
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[512] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            TraceLog(LOG_WARNING, "GL: shader failed to link: %s", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return program;
}

// A program with its uniforms found; id 0 when it cannot be made.
ShaderProgram makeShaderProgram(const FragmentSource& fragmentShader, bool uniformVeil,
                                bool opaque) {
    ShaderProgram shader = {linkProgram(fragmentShader, uniformVeil, opaque), -1, -1, -1};
    if (shader.id == 0) return shader;
    shader.transform = glGetUniformLocation(shader.id, "uTransform");
    shader.veilKeep = glGetUniformLocation(shader.id, "uVeilKeep");
    shader.veilAdd = glGetUniformLocation(shader.id, "uVeilAdd");
    glUseProgram(shader.id);
    const GLint texture = glGetUniformLocation(shader.id, "uTexture");
    if (texture >= 0) glUniform1i(texture, 0);
    return shader;
}

}  // namespace

bool makeShaderPrograms() {
    const FragmentSource textured = {"", kTexturedFragmentShader, true};
    const FragmentSource averaged = {kAveraging, kAveragedFragmentShader, false};
    const FragmentSource magnified = {kAveraging, kMagnifiedFragmentShader, false};
    const FragmentSource fragmentShaders[kShaderKinds][2] = {
        {textured, {"", kTexturedVeiledFragmentShader, true}},
        {{"", kSolidFragmentShader, false}, {nullptr, nullptr, false}},
        {averaged, averaged},
        {magnified, magnified}};
    bool made = true;
    for (int kind = 0; kind < kShaderKinds; ++kind) {
        for (int veiled = 0; veiled < 2; ++veiled) {
            const FragmentSource& source = fragmentShaders[kind][veiled];
            if (source.body == nullptr) continue;
            const bool uniformVeil = veiled == 1 && kVeilBy[kind] == VeilBy::Uniforms;
            // Only textures are drawn opaque.
            for (int opaque = 0; opaque < (kind == kSolidShader ? 1 : 2); ++opaque) {
                ShaderProgram& shader = batch.shaders[kind][veiled][opaque];
                shader = makeShaderProgram(source, uniformVeil, opaque == 1);
                made = made && shader.id != 0;
            }
        }
    }
    return made;
}
