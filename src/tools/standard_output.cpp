/*
 * Prints text so that it cannot break a one-line report, and tells at the end whether the report
 * got out.
 */
#include "tools/standard_output.h"

namespace {

// Takes an unsigned byte: as a signed char, a UTF-8 byte of 0x80 or more would be negative and
// count as a control character.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool hasControl(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (isControl(static_cast<unsigned char>(*c))) return true;
    }
    return false;
}

}  // namespace

void printEscaped(FILE* out, const char* text) {
    if (!hasControl(text)) {
        std::fputs(text, out);
        return;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch == '\n') {
            std::fputs("\\n", out);
        } else if (ch == '\t') {
            std::fputs("\\t", out);
        } else if (ch == '\\') {
            std::fputs("\\\\", out);
        } else if (isControl(ch)) {
            std::fprintf(out, "\\x%02X", ch);
        } else {
            std::fputc(ch, out);
        }
    }
}

bool finishStandardOutput() {
    const bool flushed = std::fflush(stdout) == 0;
    // The stream's error flag stays set, so an earlier failed write is noticed even when this last
    // flush succeeds.
    return flushed && std::ferror(stdout) == 0;
}
