// An adaptive binary range coder, the kind LZMA uses: each bit is coded with
// a probability that learns from the bits coded with it before, so a bit
// that is nearly always the same costs a small fraction of a bit. The replay
// codes its inputs with it.
//
// The decoder never reads outside its bytes: past the end it reads zeros and
// remembers that it did, so a stream that asks for more than it holds is
// told apart from one read exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BitModel {
    uint16_t p = 1024;  // chance of a 0, in 2048ths
};

struct RangeEncoder {
    std::vector<unsigned char>* out;
    uint64_t low = 0;
    uint32_t range = 0xffffffffu;
    unsigned char cache = 0;
    uint64_t cacheSize = 1;
};

void encodeBit(RangeEncoder& enc, BitModel& model, unsigned bit);
// `bits` bits of value, most significant first, at even odds.
void encodeDirect(RangeEncoder& enc, uint64_t value, int bits);
void finishEncoding(RangeEncoder& enc);

struct RangeDecoder {
    const unsigned char* at;
    const unsigned char* end;
    uint32_t range;
    uint32_t code;
    bool overrun;  // asked for a byte past the end
};

void startDecoding(RangeDecoder& dec, const unsigned char* data, size_t size);
unsigned decodeBit(RangeDecoder& dec, BitModel& model);
uint64_t decodeDirect(RangeDecoder& dec, int bits);
// Whether the stream was read to its last byte and no further.
bool decodedExactly(const RangeDecoder& dec);
