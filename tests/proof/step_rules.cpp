/*
 * Judges one fixed step by comparing a snapshot taken before it with the World after it, and
 * returns the text of the first rule found broken, or null when none is. A caller takes
 * snapshotOf, runs the step, then passes the snapshot, the same input and the changed World to
 * brokenStepRule. That checks mode, integrity and best chain, then hands over to one of three
 * checks: a new chamber, one possession, or a step with neither. Nothing is kept between calls.
 */
#include "step_rules.h"

namespace {

int activeHosts(const World& world) {
    int n = 0;
    for (const Host& h : world.hosts) n += h.active ? 1 : 0;
    return n;
}

const char* brokenAdvance(const StepSnapshot& before, const World& after) {
    if (after.chamber != before.chamber + 1) {
        return "the chamber changed by other than +1 within a run";
    }
    // Only the slots from before the step are read: they must already be empty, so the last
    // possession and the chamber change cannot share a step.
    for (bool active : before.active) {
        if (active) return "the next chamber began before the last Host was taken";
    }
    if (after.possessions != before.possessions || after.score != before.score) {
        return "the score changed in the step that began the next chamber";
    }
    if (after.round.inFlight) return "the Round flies in the step that began the next chamber";
    return nullptr;
}

// The Round flew in this step: it was flying, or a launch sent it off (a
// launch can strike a Host near the body, or spend every bank against a wall
// close by, within its first step).
bool flew(const StepSnapshot& before, const InputFrame& input) {
    return before.inFlight || input.launchPressed;
}

const char* brokenPossession(const StepSnapshot& before, const InputFrame& input,
                             const World& after) {
    const int slot = possessedSlot(before, after);
    if (slot < 0) return "possessions grew but no single Host left its slot";
    if (!flew(before, input) || after.round.inFlight) {
        return "a possession without a flight that it ended";
    }
    // A hostile shot may strike the new body later in the same step and break
    // the chain again.
    const int link = before.chain + 1;
    // The hit clears the chain after the link was scored, so the worth below is reckoned from link
    // and not from after.chain. With a chain of 2 before, a possession and a hit leave chain 0 but
    // still pay 300 for the link.
    const bool hit = after.integrity < before.integrity;
    if (after.chain != (hit ? 0 : link)) return "a possession did not add one link to the chain";
    const bool cleared = activeHosts(after) == 0;
    const int worth =
        possessionScore(link, after.round.banks, before.elite[slot], cleared, after.chamber);
    if (after.score - before.score != worth) return "a possession scored other than its worth";
    // Armour is read from before the step: with one point left the next strike possesses, with two
    // or more it only bounces off.
    if (before.elite[slot] && before.armour[slot] != 1) {
        return "the elite was possessed with armour left";
    }
    if (cleared != (after.clearTimer > 0.0f)) {
        return "the clear countdown does not match the Hosts left";
    }
    return nullptr;
}

const char* brokenQuietStep(const StepSnapshot& before, const InputFrame& input,
                            const World& after) {
    if (after.score != before.score) return "the score changed without a possession";
    // Without a possession the chain may stay or fall to 0; any other value is an error.
    if (after.chain != before.chain && after.chain != 0) {
        return "the chain changed other than by a possession or a break";
    }
    if (after.chain == 0 && before.chain > 0) {
        const bool flightEnded = flew(before, input) && !after.round.inFlight;
        if (!flightEnded && after.integrity == before.integrity) {
            return "the chain broke with no recall, misfire or hit";
        }
    }
    for (int i = 0; i < kMaxHosts; ++i) {
        if (before.active[i] != after.hosts[i].active) {
            return "a Host slot changed without a possession";
        }
        if (!before.active[i]) continue;
        const int lost = before.armour[i] - after.hosts[i].armour;
        if (lost == 0) continue;
        // Armour that rose gives a negative difference and fails here too, as it is not 1.
        if (lost != 1 || !before.elite[i] || before.armour[i] < 2 || !flew(before, input)) {
            return "armour fell other than by one bounce off an armoured elite";
        }
    }
    return nullptr;
}

}  // namespace

StepSnapshot snapshotOf(const World& world) {
    StepSnapshot s = {};
    s.mode = world.mode;
    s.chamber = world.chamber;
    s.score = world.score;
    s.chain = world.chain;
    s.bestChain = world.bestChain;
    s.possessions = world.possessions;
    s.integrity = world.integrity;
    s.inFlight = world.round.inFlight;
    for (int i = 0; i < kMaxHosts; ++i) {
        s.active[i] = world.hosts[i].active;
        s.elite[i] = world.hosts[i].elite;
        s.armour[i] = world.hosts[i].armour;
    }
    return s;
}

int possessionScore(int chain, int banksLeft, bool elite, bool cleared, int chamber) {
    // A third link with 2 banks left, on an elite that was the last Host of chamber 4, gives 300 +
    // 40 + 2500 + 900 = 3740.
    return 100 * chain + 20 * banksLeft + (elite ? 2500 : 0) + (cleared ? 100 * (chamber + 5) : 0);
}

int highestChain(const StepSnapshot& before, const World& after) {
    int highest = before.bestChain > after.chain ? before.bestChain : after.chain;
    // A possession and a hit in one step leave after.chain at 0, hiding the link just made. With a
    // best and a chain of 4 before, the answer must be 5, which neither stored value shows.
    if (after.possessions > before.possessions && before.chain + 1 > highest) {
        highest = before.chain + 1;
    }
    return highest;
}

int possessedSlot(const StepSnapshot& before, const World& after) {
    // Slots of two different chambers cannot be matched with each other.
    if (after.chamber != before.chamber) return -1;
    int slot = -1;
    for (int i = 0; i < kMaxHosts; ++i) {
        if (before.active[i] && !after.hosts[i].active) {
            // A second emptied slot makes the answer ambiguous, so it counts as none.
            if (slot >= 0) return -1;
            slot = i;
        } else if (before.active[i] != after.hosts[i].active) {
            return -1;
        }
    }
    return slot;
}

const char* brokenStepRule(const StepSnapshot& before, const InputFrame& input,
                           const World& after) {
    if (before.mode != GameMode::Playing) {
        return after.mode == before.mode ? nullptr : "a step outside Playing changed the mode";
    }
    switch (after.mode) {
        case GameMode::Playing:
            break;
        case GameMode::Won:
            if (before.chamber != kChamberCount || activeHosts(after) != 0) {
                return "Won before the last chamber was emptied";
            }
            break;
        case GameMode::Lost:
            if (after.integrity > 0) return "Lost with integrity left";
            break;
        default:
            return "a step moved Playing to a mode other than Won or Lost";
    }
    const int integrityLost = before.integrity - after.integrity;
    // A gain fails as well as a double loss, so two shots landing in one step may cost only one
    // point.
    if (integrityLost < 0 || integrityLost > 1) {
        return "a step changed integrity by other than 0 or -1";
    }
    if (integrityLost == 1 && after.chain != 0) return "integrity was lost but the chain kept";
    const int gained = after.possessions - before.possessions;
    if (after.bestChain != highestChain(before, after)) {
        return "bestChain is not the highest chain of the run";
    }
    // This comes before the possession checks because they compare Hosts slot by slot, which holds
    // only within one chamber; brokenAdvance itself requires that possessions stayed the same.
    if (after.chamber != before.chamber) return brokenAdvance(before, after);
    if (gained == 1) return brokenPossession(before, input, after);
    if (gained != 0) return "possessions changed by other than 0 or 1 in a step";
    return brokenQuietStep(before, input, after);
}
