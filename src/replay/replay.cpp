// Recording a run and the replay's bytes. The reader trusts nothing: every
// count is held against the bytes left and the limits, every number against
// its range, before anything is kept.
#include "replay/replay.h"

#include "replay/range_coder.h"

#include <cmath>
#include <cstring>
#include <memory>

#ifndef VZ_STEP_ID
#define VZ_STEP_ID 0u
#endif

namespace {

constexpr unsigned char kMagic[4] = {'V', 'Z', 'R', 'P'};
constexpr size_t kHeaderSize = kReplayHeadBytes;
constexpr size_t kCrcSize = 4;
constexpr float kQuantum = 16.0f;          // sixteenths of a pixel
// Scaled values stay below this, so a number is coded in sixteenths only when it is under 2^20
// pixels either side of 0.
constexpr float kMaxQuantized = 16777216.0f;  // 2^24: every such integer is a float

// The two buttons are stored as they are, while the other four bits say that a number changed
// since the run before. Those four follow the order of fieldOf, so kMoveX << f is the flag of
// field f.
enum InputFlags : unsigned {
    kLaunch = 1u << 0,
    kFocus = 1u << 1,
    kMoveX = 1u << 2,
    kMoveY = 1u << 3,
    kAimX = 1u << 4,
    kAimY = 1u << 5,
    kFlagCount = 6,
};

// ---- checksum: FNV-1a over the fields, floats by their bits ----

struct Fnv {
    uint32_t h = 2166136261u;
    void byte(unsigned char b) {
        h ^= b;
        h *= 16777619u;
    }
    void u32(uint32_t v) {
        // Low byte first by shifting, so the sum does not depend on the machine's byte order.
        for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f(float v) {
        uint32_t bits;
        // Hashing the bits makes +0 and -0 sum differently, though they compare equal.
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void v2(Vector2 v) {
        f(v.x);
        f(v.y);
    }
    void rect(const Rectangle& r) {
        f(r.x);
        f(r.y);
        f(r.width);
        f(r.height);
    }
    void color(Color c) {
        byte(c.r);
        byte(c.g);
        byte(c.b);
        byte(c.a);
    }
};

// ---- CRC-32 (the zlib polynomial) ----

uint32_t crc32(const unsigned char* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch. The nine characters 123456789 give 0xcbf43926.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// ---- numbers ----

uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// Undoes zigzag, which folds the sign into the lowest bit so that small negatives stay small: -3
// becomes 5, and 5 comes back as 2 ^ -1, which is -3.
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// A float's bits as an integer in the floats' own order, -0 just below +0.
int64_t ordered(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int64_t magnitude = bits & 0x7fffffffu;
    // Neighbouring floats differ by one here, across zero too: +0 is 0, -0 is -1, and 1.0f is
    // 1065353216. A difference of two results thus counts the floats between them.
    return (bits & 0x80000000u) ? -magnitude - 1 : magnitude;
}

float fromOrdered(int64_t o) {
    // The inverse of ordered: -1 gives magnitude 0 with the sign bit, which is -0. The argument
    // must lie in the signed 32-bit range, which decodeNumber checks before calling.
    const uint32_t bits = o < 0 ? (static_cast<uint32_t>(-(o + 1)) | 0x80000000u)
                                : static_cast<uint32_t>(o);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// v in sixteenths, when that is exact (and not -0).
bool quantized(float v, int64_t& q) {
    const float scaled = v * kQuantum;
    // 1.25 gives 20, while 0.1 gives about 1.6 and is refused. The comparison is negated so that a
    // NaN, which fails every comparison, is refused as well. -0 is refused because an integer zero
    // would lose its sign.
    if (!(std::fabs(scaled) < kMaxQuantized) || scaled != std::trunc(scaled) ||
        (v == 0.0f && std::signbit(v))) {
        return false;
    }
    q = static_cast<int64_t>(scaled);
    return true;
}

struct Writer {
    std::vector<unsigned char> bytes;
    void byte(unsigned v) { bytes.push_back(static_cast<unsigned char>(v)); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) byte((v >> (8 * i)) & 0xffu);
    }
    // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xac
    // 0x02.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<unsigned>(v & 0x7f) | 0x80u);
            v >>= 7;
        }
        byte(static_cast<unsigned>(v));
    }
};

// failed is never cleared, and a read past the end gives 0 without moving on. A caller can
// therefore read several fields in a row and test failed once, before it uses them.
struct Reader {
    const unsigned char* at;
    const unsigned char* end;
    bool failed = false;

    size_t left() const { return static_cast<size_t>(end - at); }
    unsigned byte() {
        if (at == end) {
            failed = true;
            return 0;
        }
        return *at++;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
        return v;
    }
    // At most 64 bits, in at most ten bytes, with no bits past them.
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned b = byte();
            if (failed) return 0;
            const uint64_t part = b & 0x7fu;
            // The tenth byte lands at bit 63, where only one bit is left. A larger part, or a
            // continuation bit on this byte, ends in failure.
            if (shift == 63 && part > 1) break;
            v |= part << shift;
            if (!(b & 0x80u)) return v;
        }
        failed = true;
        return 0;
    }
    // A count no larger than limit.
    uint32_t count(uint64_t limit) {
        // The limit has to fit in 32 bits, since the result is cut to that after the check. A
        // failed count is 0, so it cannot drive a loop or a reservation.
        const uint64_t v = varint();
        if (v > limit) failed = true;
        return failed ? 0 : static_cast<uint32_t>(v);
    }
};

// ---- the coded inputs ----
//
// Each of the four numbers is coded as a residual from a prediction made from
// the values it took before, by whichever of five rules gives the smallest:
// in sixteenths, from the last value or from the line through the last two;
// in ordered bits, from the last value, the line through the last two or the
// curve through the last three. The rule and the residual's bit length are
// coded with learning models, the residual's lower bits as they are.

enum Rule : unsigned { kStepSixteenths, kLineSixteenths, kStepBits, kLineBits, kCurveBits, kRuleCount };
// Three levels can also spell 5, 6 and 7, which name no rule; predict returns false for those and
// decoding stops.
constexpr int kRuleTree = 3;  // levels of the rules' tree
constexpr int kFieldCount = 4;
constexpr int kFlags = kFlagCount;
constexpr int kLengthTree = 7;  // bit lengths 0..64 in a tree of seven levels
constexpr int kLengthBands = 4;

// The bands are 0 to 2, 3 to 5, 6 to 9, and 10 bits or more. They choose the length model, so both
// sides must cut them alike.
int lengthBand(int length) { return length < 3 ? 0 : length < 6 ? 1 : length < 10 ? 2 : 3; }
// The curve rule reaches furthest, 3 + 3 + 1 times 2^31 at most, and the value adds another 2^31,
// so the zigzagged residual stays well under 40 bits. The limit also keeps the sums in
// decodeNumber far from the ends of int64_t.
constexpr int kMaxResidualLength = 40;  // bits: a prediction is off by less than 2^35

// The encoder and the decoder each keep one per field, starting from zeros, and must update it
// identically. It moves on only when the field is coded, so a number that stays the same over many
// runs is remembered once.
struct FieldHistory {
    float last = 0.0f;
    float before = 0.0f;       // the value before last
    float beforeThat = 0.0f;   // the one before that
    unsigned rule = 0;   // the rule the last value was coded by
    int band = 0;        // lengthBand of its residual

    void take(float v) {
        beforeThat = before;
        before = last;
        last = v;
    }
};

// A tree of n levels uses the slots from 1 to 2^n - 1 and leaves slot 0 idle. Both sides start
// with fresh models at even odds and learn from the same bits.
struct Models {
    BitModel flags[kFlagCount][2];  // by flag, and whether the run before had it
    BitModel rule[kFieldCount][1 << kRuleTree][1 << kRuleTree];  // by the rule used before
    BitModel length[kFieldCount][kRuleCount][kLengthBands][1 << kLengthTree];  // by rule and the last length's band
    BitModel runLength[1 << kLengthTree];
    BitModel holdGap[1 << kLengthTree];
};

// The prediction a rule makes, or false where it does not apply.
bool predict(Rule rule, const FieldHistory& h, int64_t& prediction) {
    int64_t last, before;
    switch (rule) {
        case kStepSixteenths:
            // This rule drops out when the last value is no exact sixteenth, since there is then
            // no integer to predict from.
            return quantized(h.last, prediction);
        case kLineSixteenths:
            if (!quantized(h.last, last) || !quantized(h.before, before)) return false;
            // Repeats the last step: after 16 and 20 it predicts 24.
            prediction = 2 * last - before;
            return true;
        case kStepBits:
            prediction = ordered(h.last);
            return true;
        case kLineBits:
            prediction = 2 * ordered(h.last) - ordered(h.before);
            return true;
        case kCurveBits:
            // Keeps the change between steps growing at the same rate: after 1, 4 and 9 it
            // predicts 27 - 12 + 1 = 16.
            prediction = 3 * ordered(h.last) - 3 * ordered(h.before) + ordered(h.beforeThat);
            return true;
        default:
            return false;
    }
}

int bitLength(uint64_t v) {
    int n = 0;
    while (v != 0) {
        ++n;
        v >>= 1;
    }
    return n;
}

void encodeTree(RangeEncoder& enc, BitModel* models, int levels, unsigned value) {
    // m is the node reached by the bits so far, so each bit is learned in the context of those
    // above it. Value 5 in three levels visits nodes 1, 3 and 6 and ends at 13.
    unsigned m = 1;
    for (int i = levels - 1; i >= 0; --i) {
        const unsigned bit = (value >> i) & 1u;
        encodeBit(enc, models[m], bit);
        m = 2 * m + bit;
    }
}

unsigned decodeTree(RangeDecoder& dec, BitModel* models, int levels) {
    unsigned m = 1;
    for (int i = 0; i < levels; ++i) m = 2 * m + decodeBit(dec, models[m]);
    // The walk ends at 2^levels plus the value, so 13 in three levels gives back 5.
    return m - (1u << levels);
}

// A whole number as its bit length (learned) and the bits below its top one.
void encodeSize(RangeEncoder& enc, BitModel* lengthModels, uint64_t v) {
    const int n = bitLength(v);
    encodeTree(enc, lengthModels, kLengthTree, static_cast<unsigned>(n));
    // The top bit follows from the length and is left out: 13 is coded as length 4 and the bits
    // 101. Zero and one need nothing beyond their length.
    if (n > 1) encodeDirect(enc, v, n - 1);
}

bool decodeSize(RangeDecoder& dec, BitModel* lengthModels, int maxLength, uint64_t& v) {
    const int n = static_cast<int>(decodeTree(dec, lengthModels, kLengthTree));
    // The tree can spell lengths up to 127, so this test must come before the shift below.
    // maxLength may be at most 64 for that shift to be defined.
    if (n > maxLength) return false;
    v = n == 0 ? 0 : (uint64_t{1} << (n - 1)) | (n > 1 ? decodeDirect(dec, n - 1) : 0);
    return true;
}

void encodeNumber(RangeEncoder& enc, Models& models, int field, FieldHistory& h, float v) {
    int64_t q = 0;
    const bool inSixteenths = quantized(v, q);
    Rule best = kStepBits;
    // kStepBits applies to every value, so at least one rule replaces this starting value and best
    // always matches bestResidual.
    uint64_t bestResidual = ~uint64_t{0};
    for (unsigned r = 0; r < kRuleCount; ++r) {
        const Rule rule = static_cast<Rule>(r);
        int64_t prediction;
        const bool sixteenths = rule == kStepSixteenths || rule == kLineSixteenths;
        if ((sixteenths && !inSixteenths) || !predict(rule, h, prediction)) continue;
        const uint64_t residual = zigzag((sixteenths ? q : ordered(v)) - prediction);
        // A tie keeps the earlier rule. The decoder reads the choice from the stream and does not
        // need to repeat this search.
        if (residual < bestResidual) {
            best = rule;
            bestResidual = residual;
        }
    }
    // The model is picked by the rule used before, so h.rule may change only after this call. The
    // same holds for h.band and the length below, and decodeNumber keeps the same order.
    encodeTree(enc, models.rule[field][h.rule], kRuleTree, best);
    h.rule = best;
    encodeSize(enc, models.length[field][best][h.band], bestResidual);
    h.band = lengthBand(bitLength(bestResidual));
    h.take(v);
}

bool decodeNumber(RangeDecoder& dec, Models& models, int field, FieldHistory& h, float range,
                  float& v) {
    const Rule rule = static_cast<Rule>(decodeTree(dec, models.rule[field][h.rule], kRuleTree));
    h.rule = rule;
    int64_t prediction;
    uint64_t residual;
    if (!predict(rule, h, prediction) ||
        !decodeSize(dec, models.length[field][rule][h.band], kMaxResidualLength, residual)) {
        return false;
    }
    h.band = lengthBand(bitLength(residual));
    const int64_t value = prediction + unzigzag(residual);
    if (rule == kStepSixteenths || rule == kLineSixteenths) {
        // Within 2^24 the conversion to float and the division by 16 are both exact, so the
        // decoded value is the very float that was recorded.
        if (value > static_cast<int64_t>(kMaxQuantized) || value < -static_cast<int64_t>(kMaxQuantized)) {
            return false;
        }
        v = static_cast<float>(value) / kQuantum;
    } else {
        if (value < -(int64_t{1} << 31) || value >= (int64_t{1} << 31)) return false;
        v = fromOrdered(value);
    }
    // Ordered bits can also spell infinities and NaNs, which are refused here along with numbers
    // outside the field's range. Only an accepted value enters the history.
    if (!std::isfinite(v) || std::fabs(v) > range) return false;
    h.take(v);
    return true;
}

// The floats are compared by their bytes, so +0 and -0 count as different inputs and merging equal
// steps cannot change a bit of what is played back.
bool sameInput(const InputFrame& a, const InputFrame& b) {
    return std::memcmp(&a.move, &b.move, sizeof a.move) == 0 &&
           std::memcmp(&a.mouse, &b.mouse, sizeof a.mouse) == 0 &&
           a.launchPressed == b.launchPressed && a.focusHeld == b.focusHeld;
}

bool bitsDiffer(float a, float b) { return std::memcmp(&a, &b, sizeof a) != 0; }

}  // namespace

const char* replayErrorText(ReplayError error) {
    switch (error) {
        // With no default case, the line after the switch answers only for a value outside the
        // enum.
        case ReplayError::None: return "the replay was read";
        case ReplayError::NotAReplay: return "this is not a VARNEK//ZOLT replay";
        case ReplayError::Truncated: return "the replay is cut short: part of it is missing";
        case ReplayError::UnknownVersion: return "the replay is in a format this game does not know";
        case ReplayError::Damaged: return "the replay is damaged: its check does not match its contents";
        case ReplayError::OtherBuild:
            return "the replay was recorded by another build of the game, whose step differs";
        case ReplayError::Crafted: return "the replay holds counts or inputs no run can make";
    }
    return "the replay could not be read";
}

uint32_t replayBuildId() { return VZ_STEP_ID; }

ReplayPlatform replayPlatform() {
#if defined(__EMSCRIPTEN__)
    return ReplayPlatform::Browser;
#elif defined(_WIN32)
    return ReplayPlatform::Windows;
#else
    return ReplayPlatform::Desktop;
#endif
}

const char* replayPlatformName(ReplayPlatform platform) {
    switch (platform) {
        case ReplayPlatform::Desktop: return "the desktop build";
        case ReplayPlatform::Browser: return "the browser build";
        case ReplayPlatform::Windows: return "the Windows build";
    }
    return "an unknown build";
}

uint32_t worldChecksum(const World& w) {
    // The order and the set of fields define the sum. Adding, dropping or moving one gives another
    // checksum for the same World, so replays recorded before would no longer match.
    Fnv h;
    const GameMode mode = w.mode == GameMode::Paused ? GameMode::Playing : w.mode;
    h.i32(static_cast<int32_t>(mode));
    h.rect(w.arena);
    h.v2(w.body.pos);
    h.v2(w.body.prevPos);
    h.v2(w.body.aim);
    h.i32(w.body.weapon);
    h.i32(w.integrity);
    h.f(w.hurtTimer);
    const Round& r = w.round;
    // The flag is summed even when the rest is skipped, so a World with no Round in flight still
    // differs from one that has it.
    h.byte(r.inFlight);
    if (r.inFlight) {
        h.v2(r.pos);
        h.v2(r.prevPos);
        h.v2(r.vel);
        h.v2(r.origin);
        h.f(r.radius);
        h.f(r.life);
        h.f(r.bankTimer);
        h.v2(r.bankNormal);
        h.i32(r.banks);
        h.i32(r.weapon);
        h.i32(r.trailCount);
        // The full count is summed above, but the loop is held to the array's length.
        const int trail = r.trailCount < kTrailLength ? r.trailCount : kTrailLength;
        for (int i = 0; i < trail; ++i) h.v2(r.trail[i]);
    }
    for (int i = 0; i < kMaxHosts; ++i) {
        const Host& host = w.hosts[i];
        if (!host.active) continue;
        // The slot number goes in too, so the same host in another slot gives another sum. Idle
        // slots are skipped because what they still hold is left over.
        h.i32(i);
        h.byte(host.elite);
        h.v2(host.pos);
        h.v2(host.prevPos);
        h.v2(host.vel);
        h.f(host.radius);
        h.f(host.fireTimer);
        h.f(host.phase);
        h.i32(host.armour);
        h.i32(host.weapon);
    }
    for (int i = 0; i < kMaxShots; ++i) {
        const HostShot& shot = w.shots[i];
        if (!shot.active) continue;
        h.i32(i);
        h.v2(shot.pos);
        h.v2(shot.prevPos);
        h.v2(shot.vel);
        h.f(shot.radius);
        h.f(shot.life);
        h.color(shot.color);
    }
    for (int i = 0; i < kMaxParticles; ++i) {
        const Particle& p = w.particles[i];
        if (!p.active) continue;
        h.i32(i);
        h.v2(p.pos);
        h.v2(p.vel);
        h.f(p.life);
        h.f(p.maxLife);
        h.f(p.size);
        h.color(p.color);
    }
    h.i32(w.wallCount);
    for (int i = 0; i < w.wallCount && i < kMaxWalls; ++i) h.rect(w.walls[i]);
    h.i32(w.chamber);
    h.i32(w.score);
    h.i32(w.chain);
    h.i32(w.bestChain);
    h.i32(w.possessions);
    h.f(w.clearTimer);
    h.f(w.introTimer);
    h.f(w.clock);
    h.u32(w.rngState);
    return h.h;
}

// A run that needs more still records; the vectors then grow as usual, at the cost of an
// allocation during play.
constexpr std::size_t kReservedInputRuns = 16384;  // runs of equal input
constexpr std::size_t kReservedHolds = 2048;        // steps hitstop held after

Replay beginReplay(const World& world) {
    Replay replay{};
    replay.build = replayBuildId();
    replay.platform = replayPlatform();
    replay.rngAtStart = world.rngState;
    // Stands until endReplay sets the real ending. The checksum is likewise 0 until then.
    replay.end = RunEnd::Restarted;
    // Room for a long run made once, when it starts, so that recording a
    // step does not allocate: several won runs fit in it.
    replay.inputs.reserve(kReservedInputRuns);
    replay.holds.reserve(kReservedHolds);
    return replay;
}

void appendReplayStep(Replay& replay, const InputFrame& input) {
    // Only the newest run can grow, so the order of steps is kept. A run starts at 1 step and is
    // never empty, which encodeInputs relies on when it stores steps - 1.
    if (!replay.inputs.empty() && sameInput(replay.inputs.back().input, input)) {
        ++replay.inputs.back().steps;
    } else {
        replay.inputs.push_back(InputRun{input, 1});
    }
}

void appendReplayHold(Replay& replay) {
    const uint32_t steps = replayStepCount(replay);
    // A hold before the first step is dropped, and repeated calls after the same step add one
    // entry. The holds are thus at least 1 and strictly rising, as the gaps in encodeInputs
    // require.
    if (steps > 0 && (replay.holds.empty() || replay.holds.back() < steps)) {
        replay.holds.push_back(steps);
    }
}

void endReplay(Replay& replay, RunEnd end, const World& world) {
    // Call this once the last step is recorded and before encodeReplay, which writes both the
    // ending and the checksum into the header.
    replay.end = end;
    replay.checksum = worldChecksum(world);
}

uint32_t replayStepCount(const Replay& replay) {
    uint32_t steps = 0;
    for (const InputRun& run : replay.inputs) steps += run.steps;
    return steps;
}

namespace {

const float* fieldOf(const InputFrame& in, int field) {
    // This order is shared by the change flags, kFieldRange, the models and the field list in
    // decodeInputs, and all of them have to change together.
    const float* fields[kFieldCount] = {&in.move.x, &in.move.y, &in.mouse.x, &in.mouse.y};
    return fields[field];
}

constexpr float kFieldRange[kFieldCount] = {kReplayMaxMove, kReplayMaxMove, kReplayMaxAim,
                                            kReplayMaxAim};

void encodeInputs(RangeEncoder& enc, Models& models, const Replay& replay) {
    InputFrame previous = {};
    unsigned previousFlags = 0;
    FieldHistory history[kFieldCount];
    for (const InputRun& run : replay.inputs) {
        const InputFrame& in = run.input;
        unsigned flags = (in.launchPressed ? kLaunch : 0u) | (in.focusHeld ? kFocus : 0u);
        for (int f = 0; f < kFieldCount; ++f) {
            // Compared with the run before, or with zeros for the first run, and by bits, so a
            // change from +0 to -0 is coded too.
            if (bitsDiffer(*fieldOf(in, f), *fieldOf(previous, f))) flags |= kMoveX << f;
        }
        for (int b = 0; b < kFlags; ++b) {
            // Each flag has its own model, chosen by that flag's value in the run before, so a
            // button held over many runs becomes cheap.
            encodeBit(enc, models.flags[b][(previousFlags >> b) & 1u], (flags >> b) & 1u);
        }
        for (int f = 0; f < kFieldCount; ++f) {
            if (flags & (kMoveX << f)) encodeNumber(enc, models, f, history[f], *fieldOf(in, f));
        }
        // A run lasts at least one step, so one less is stored and a run of a single step codes as
        // 0.
        encodeSize(enc, models.runLength, run.steps - 1);
        previous = in;
        previousFlags = flags;
    }
    uint32_t last = 0;
    for (uint32_t hold : replay.holds) {
        // Holds after steps 5 and 9 are stored as 4 and 3. Two equal holds would wrap around here,
        // which the rising order rules out.
        encodeSize(enc, models.holdGap, hold - last - 1);
        last = hold;
    }
}

// The inputs as the header announced them; false on anything no recording
// makes.
bool decodeInputs(RangeDecoder& dec, Models& models, uint32_t steps, uint32_t runs,
                  uint32_t holds, Replay& replay) {
    InputFrame previous = {};
    unsigned previousFlags = 0;
    FieldHistory history[kFieldCount];
    uint64_t total = 0;
    for (uint32_t i = 0; i < runs; ++i) {
        unsigned flags = 0;
        for (int b = 0; b < kFlags; ++b) {
            flags |= decodeBit(dec, models.flags[b][(previousFlags >> b) & 1u]) << b;
        }
        // Starting from the frame before leaves the numbers without a change flag as they were;
        // both buttons are set anew for each run.
        InputFrame frame = previous;
        frame.launchPressed = (flags & kLaunch) != 0;
        frame.focusHeld = (flags & kFocus) != 0;
        float* fields[kFieldCount] = {&frame.move.x, &frame.move.y, &frame.mouse.x, &frame.mouse.y};
        for (int f = 0; f < kFieldCount; ++f) {
            if ((flags & (kMoveX << f)) &&
                !decodeNumber(dec, models, f, history[f], kFieldRange[f], *fields[f])) {
                return false;
            }
        }
        uint64_t repeat;
        if (!decodeSize(dec, models.runLength, 32, repeat)) return false;
        // The sum is 64 bits wide, so a repeat of up to 2^32 - 1 cannot wrap it. Checking it on
        // each run, together with overrun, stops a bad stream before its run is kept and makes the
        // cast to 32 bits exact.
        total += repeat + 1;
        if (total > steps || dec.overrun) return false;
        replay.inputs.push_back(InputRun{frame, static_cast<uint32_t>(repeat + 1)});
        previous = frame;
        previousFlags = flags;
    }
    // The runs have to add up to the announced steps exactly, neither more nor fewer.
    if (total != steps) return false;
    uint64_t at = 0;
    for (uint32_t i = 0; i < holds; ++i) {
        uint64_t gap;
        if (!decodeSize(dec, models.holdGap, 32, gap)) return false;
        // Adding at least 1 each time makes the holds strictly rising again, and the next test
        // keeps them within the steps of the run.
        at += gap + 1;
        if (at > steps || dec.overrun) return false;
        replay.holds.push_back(static_cast<uint32_t>(at));
    }
    // Bytes left over are refused just as missing ones are.
    return decodedExactly(dec);
}

}  // namespace

uint32_t replayCheckOf(const unsigned char* data, size_t size) { return crc32(data, size); }

std::vector<unsigned char> encodeReplay(const Replay& replay) {
    Writer out;
    for (unsigned char c : kMagic) out.byte(c);
    out.byte(kReplayVersion);
    out.u32(0);  // the whole length, filled in below
    out.u32(replay.build);
    out.byte(static_cast<unsigned>(replay.platform));
    out.u32(replay.rngAtStart);
    out.varint(replayStepCount(replay));
    out.varint(replay.inputs.size());
    out.varint(replay.holds.size());
    out.byte(static_cast<unsigned>(replay.end));
    out.u32(replay.checksum);
    auto models = std::make_unique<Models>();
    RangeEncoder enc;
    // The coder appends straight after the header. It points at the vector itself, not at its
    // storage, so the vector may grow meanwhile.
    enc.out = &out.bytes;
    encodeInputs(enc, *models, replay);
    finishEncoding(enc);
    const uint32_t length = static_cast<uint32_t>(out.bytes.size() + kCrcSize);
    // The length sits at offset 5, after the four magic bytes and the version. It already counts
    // the CRC that is still to come, and must be filled in first because the CRC covers it.
    for (int i = 0; i < 4; ++i) out.bytes[5 + i] = static_cast<unsigned char>(length >> (8 * i));
    out.u32(crc32(out.bytes.data(), out.bytes.size()));
    return out.bytes;
}

ReplayError readReplayHead(const unsigned char* data, size_t size, uint32_t& length) {
    length = 0;
    // Only the bytes present are compared, so a file holding just "VZ" is reported as truncated
    // and not as something else. An empty one is refused before memcmp is reached.
    const size_t magicSeen = size < sizeof kMagic ? size : sizeof kMagic;
    if (size == 0 || std::memcmp(data, kMagic, magicSeen) != 0) return ReplayError::NotAReplay;
    if (size < kHeaderSize) return ReplayError::Truncated;
    // Checked before the length is read, since another version may lay out what follows
    // differently.
    if (data[4] != kReplayVersion) return ReplayError::UnknownVersion;
    Reader head{data + 5, data + kHeaderSize};
    const uint32_t claimed = head.u32();
    // The smallest length accepted is 13: nine bytes of head and four of CRC. This keeps the
    // subtractions in decodeReplay from going below zero.
    if (claimed > kReplayMaxBytes || claimed < kHeaderSize + kCrcSize) return ReplayError::Crafted;
    length = claimed;
    return ReplayError::None;
}

ReplayError decodeReplay(const unsigned char* data, size_t size, Replay& out) {
    // Emptied first and assigned only at the very end, so no early return leaves part of a replay
    // in it.
    out = Replay{};
    uint32_t length = 0;
    const ReplayError head = readReplayHead(data, size, length);
    if (head != ReplayError::None) return head;
    if (size < length) return ReplayError::Truncated;
    if (size > length) return ReplayError::Damaged;
    Reader crcAt{data + length - kCrcSize, data + length};
    // The check comes before any field is read, so ordinary damage is reported as Damaged and
    // later refusals concern bytes whose CRC matches.
    if (crcAt.u32() != crc32(data, length - kCrcSize)) return ReplayError::Damaged;

    Reader in{data + kHeaderSize, data + length - kCrcSize};
    Replay replay{};
    replay.build = in.u32();
    // A short read yields 0, which must not be compared as if it were a build id. The build is
    // settled before the other fields so that a replay from another build gets its own message.
    if (in.failed) return ReplayError::Crafted;
    if (replay.build != replayBuildId()) return ReplayError::OtherBuild;
    const unsigned platform = in.byte();
    replay.platform = static_cast<ReplayPlatform>(platform);
    replay.rngAtStart = in.u32();
    const uint32_t steps = in.count(kReplayMaxSteps);
    // Each run covers at least one step and the holds rise strictly within the steps, so neither
    // count can exceed steps.
    const uint32_t runs = in.count(steps);
    const uint32_t holds = in.count(steps);
    const unsigned end = in.byte();
    replay.end = static_cast<RunEnd>(end);
    replay.checksum = in.u32();
    // The casts above accept any byte. The raw numbers are tested here, before the replay is
    // handed out, so both enums end up holding named values.
    if (in.failed || end < static_cast<unsigned>(RunEnd::Won) ||
        end > static_cast<unsigned>(RunEnd::Restarted) ||
        platform < static_cast<unsigned>(ReplayPlatform::Desktop) ||
        platform > static_cast<unsigned>(ReplayPlatform::Windows)) {
        return ReplayError::Crafted;
    }
    // Each run of input takes at least a few bits; a count far past what the
    // bytes could hold is refused before anything is reserved for it.
    if (runs / 8 > in.left() || holds / 8 > in.left()) return ReplayError::Crafted;
    replay.inputs.reserve(runs);
    replay.holds.reserve(holds);
    auto models = std::make_unique<Models>();
    RangeDecoder dec;
    // The reader's end lies before the CRC, so the decoder cannot take those four bytes for input,
    // and decodedExactly measures against the coded part alone.
    startDecoding(dec, in.at, in.left());
    if (!decodeInputs(dec, *models, steps, runs, holds, replay)) return ReplayError::Crafted;
    out = std::move(replay);
    return ReplayError::None;
}
