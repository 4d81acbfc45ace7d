#include "replay/replay_text.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Text longer than the largest replay's bytes could make is refused unread.
constexpr size_t kMaxTextLength = size_t{kReplayMaxBytes} / 3 * 4 + 4;

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string replayBytesToText(const std::vector<unsigned char>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int k = 18; k >= 0; k -= 6) text.push_back(kAlphabet[(v >> k) & 63u]);
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        const unsigned v = (bytes[i] << 16) | (left == 2 ? bytes[i + 1] << 8 : 0u);
        text.push_back(kAlphabet[(v >> 18) & 63u]);
        text.push_back(kAlphabet[(v >> 12) & 63u]);
        if (left == 2) text.push_back(kAlphabet[(v >> 6) & 63u]);
    }
    return text;
}

ReplayError decodeReplayText(const char* text, size_t length, Replay& out) {
    out = Replay{};
    if (length > kMaxTextLength) return ReplayError::Crafted;
    // A stray character says more than the length does: it is looked for first.
    for (size_t i = 0; i < length; ++i) {
        if (sextet(text[i]) < 0) return ReplayError::NotAReplay;
    }
    if (length % 4 == 1) return ReplayError::Truncated;
    std::vector<unsigned char> bytes;
    bytes.reserve(length / 4 * 3 + 2);
    unsigned v = 0;
    int bits = 0;
    for (size_t i = 0; i < length; ++i) {
        v = (v << 6) | static_cast<unsigned>(sextet(text[i]));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>(v >> bits));
            v &= (1u << bits) - 1u;
        }
    }
    // The bits past the last byte are zero in any text this game wrote.
    if (v != 0) return ReplayError::Damaged;
    return decodeReplay(bytes.data(), bytes.size(), out);
}
