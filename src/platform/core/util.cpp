// Small helpers of the layer: colour fading, memory, formatted text and the
// log.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

constexpr int kTextBufferCount = 4;  // results of TextFormat alive at once
constexpr int kTextBufferSize = 1024;
constexpr int kLogLineSize = 8192;  // bytes; room for a message naming a long path twice

char textBuffers[kTextBufferCount][kTextBufferSize];
int nextTextBuffer = 0;

int logLevel = LOG_INFO;

const char* levelPrefix(int level) {
    static const char* const kPrefixes[] = {"", "TRACE: ", "DEBUG: ", "INFO: ",
                                            "WARNING: ", "ERROR: ", "FATAL: "};
    if (level < LOG_ALL || level > LOG_FATAL) return "";
    return kPrefixes[level];
}

}  // namespace

Color Fade(Color color, float alpha) {
    // Written so that NaN falls to 0 too.
    if (!(alpha > 0.0f)) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    color.a = static_cast<unsigned char>(255.0f * alpha);
    return color;
}

void* MemAlloc(unsigned int size) { return std::calloc(size, 1); }

void MemFree(void* ptr) { std::free(ptr); }

const char* TextFormat(const char* text, ...) {
    char* buffer = textBuffers[nextTextBuffer];
    nextTextBuffer = (nextTextBuffer + 1) % kTextBufferCount;
    buffer[0] = '\0';
    if (text == nullptr) return buffer;
    va_list args;
    va_start(args, text);
    std::vsnprintf(buffer, kTextBufferSize, text, args);
    va_end(args);
    return buffer;
}

void SetTraceLogLevel(int level) { logLevel = level; }

// One message, one line: a control character in it (a file name can hold a
// newline) prints as \xNN.
void TraceLog(int level, const char* text, ...) {
    if (level < logLevel || text == nullptr) return;
    char line[kLogLineSize];
    va_list args;
    va_start(args, text);
    std::vsnprintf(line, sizeof line, text, args);
    va_end(args);
    std::fputs(levelPrefix(level), stdout);
    for (const unsigned char* c = reinterpret_cast<unsigned char*>(line); *c != 0; ++c) {
        if (*c < 0x20 || *c == 0x7f) {
            std::printf("\\x%02X", *c);
        } else {
            std::putchar(*c);
        }
    }
    std::fputc('\n', stdout);
}
