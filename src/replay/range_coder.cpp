/*
 * Both sides narrow a 32-bit range in step: the encoder adds to low what the decoder takes off
 * code, and both adapt the model by the same rule. When the range falls below kTop, the encoder
 * shifts a byte out and the decoder shifts one in. Decoding therefore has to repeat the encoder's
 * calls in the same order, with models in the same starting state. finishEncoding comes last, and
 * startDecoding first.
 */
#include "replay/range_coder.h"

namespace {

constexpr uint32_t kTop = 1u << 24;
constexpr int kModelBits = 11;
constexpr int kMoveBits = 5;  // how fast a model learns

void shiftLow(RangeEncoder& enc) {
    // A top byte of 0xff could still be changed by a later carry, so such bytes are only counted
    // in cacheSize. Once the carry is settled, the cached byte and the waiting 0xff bytes go out
    // with it added.
    if (static_cast<uint32_t>(enc.low) < 0xff000000u || (enc.low >> 32) != 0) {
        const unsigned carry = static_cast<unsigned>(enc.low >> 32);
        unsigned char byte = enc.cache;
        do {
            enc.out->push_back(static_cast<unsigned char>(byte + carry));
            byte = 0xff;
        } while (--enc.cacheSize != 0);
        enc.cache = static_cast<unsigned char>(enc.low >> 24);
    }
    ++enc.cacheSize;
    enc.low = (enc.low & 0x00ffffffu) << 8;
}

unsigned char nextByte(RangeDecoder& dec) {
    if (dec.at == dec.end) {
        dec.overrun = true;
        return 0;
    }
    return *dec.at++;
}

}  // namespace

void encodeBit(RangeEncoder& enc, BitModel& model, unsigned bit) {
    const uint32_t bound = (enc.range >> kModelBits) * model.p;
    if (bit == 0) {
        enc.range = bound;
        // From 1024 a 0 moves p to 1056 and a 1 moves it to 992. The shift stops p at 31 and 2017,
        // so neither bit's share becomes empty.
        model.p = static_cast<uint16_t>(model.p + (((1u << kModelBits) - model.p) >> kMoveBits));
    } else {
        enc.low += bound;
        enc.range -= bound;
        model.p = static_cast<uint16_t>(model.p - (model.p >> kMoveBits));
    }
    while (enc.range < kTop) {
        enc.range <<= 8;
        shiftLow(enc);
    }
}

void encodeDirect(RangeEncoder& enc, uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        enc.range >>= 1;
        if ((value >> i) & 1u) enc.low += enc.range;
        while (enc.range < kTop) {
            enc.range <<= 8;
            shiftLow(enc);
        }
    }
}

void finishEncoding(RangeEncoder& enc) {
    // Five shifts push out the cached byte and the four left in low, matching the five
    // startDecoding reads ahead. That balance is what lets decodedExactly hold.
    for (int i = 0; i < 5; ++i) shiftLow(enc);
}

void startDecoding(RangeDecoder& dec, const unsigned char* data, size_t size) {
    dec.at = data;
    dec.end = data + size;
    dec.range = 0xffffffffu;
    dec.code = 0;
    dec.overrun = false;
    for (int i = 0; i < 5; ++i) dec.code = (dec.code << 8) | nextByte(dec);
}

unsigned decodeBit(RangeDecoder& dec, BitModel& model) {
    const uint32_t bound = (dec.range >> kModelBits) * model.p;
    unsigned bit;
    if (dec.code < bound) {
        dec.range = bound;
        model.p = static_cast<uint16_t>(model.p + (((1u << kModelBits) - model.p) >> kMoveBits));
        bit = 0;
    } else {
        dec.code -= bound;
        dec.range -= bound;
        model.p = static_cast<uint16_t>(model.p - (model.p >> kMoveBits));
        bit = 1;
    }
    while (dec.range < kTop) {
        dec.range <<= 8;
        dec.code = (dec.code << 8) | nextByte(dec);
    }
    return bit;
}

uint64_t decodeDirect(RangeDecoder& dec, int bits) {
    uint64_t value = 0;
    for (int i = 0; i < bits; ++i) {
        dec.range >>= 1;
        unsigned bit = 0;
        if (dec.code >= dec.range) {
            dec.code -= dec.range;
            bit = 1;
        }
        value = (value << 1) | bit;
        while (dec.range < kTop) {
            dec.range <<= 8;
            dec.code = (dec.code << 8) | nextByte(dec);
        }
    }
    return value;
}

bool decodedExactly(const RangeDecoder& dec) { return !dec.overrun && dec.at == dec.end; }
