#include "scripted_player.h"

#include <cmath>
#include <initializer_list>

#include "game/step.h"
#include "round/sweep.h"

namespace {

constexpr float kRoundRadius = 7.0f;      // px
constexpr float kLaunchOffset = 27.0f;    // px from the body to the launched Round
constexpr float kAhead = 400.0f;          // px ahead of the Round: the mouse that keeps it straight
constexpr float kAngleStep = 0.2617994f;  // 15 degrees between candidate launch directions
constexpr int kAnglesEachSide = 11;       // up to 165 degrees away from the Host
constexpr int kStepsBetweenSearches = 8;
constexpr int kSafetyHorizon = 48;  // steps a waiting move must stay unhit
constexpr int kWanderSteps = 30;    // steps a wandering move is held without lookahead

// The walking map: the arena in square cells; a cell is walkable when the body
// could stand at its centre with a little room to spare.
constexpr float kCell = 15.0f;           // px
constexpr int kCols = 78;                // 1170 / 15
constexpr int kRows = 36;                // 540 / 15
constexpr float kWalkClearance = 21.0f;  // px: the body's 18 and some room
constexpr float kArrived = 3.0f;         // px from a cell centre that counts as there

Vector2 plus(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 minus(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
Vector2 scaled(Vector2 v, float k) { return {v.x * k, v.y * k}; }
float lengthOf(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The eight keyboard directions and standing still.
constexpr Vector2 kMoves[9] = {{0, 0}, {1, 0},  {-1, 0}, {0, 1},  {0, -1},
                               {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

uint32_t nextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// During a flight: straight on until the hunted Host is in clear sight, then
// the mouse on it.
InputFrame flightInput(const World& world, int target, bool focus) {
    InputFrame in = {};
    in.focusHeld = focus;
    const Round& round = world.round;
    const Vector2 heading = normalizeOr(round.vel, {1.0f, 0.0f});
    in.mouse = plus(round.pos, scaled(heading, kAhead));
    if (target >= 0 && world.hosts[target].active &&
        clearLineTo(world, round.pos, world.hosts[target])) {
        in.mouse = world.hosts[target].pos;
    }
    return in;
}

InputFrame housedInput(const World& world, Vector2 move) {
    InputFrame in = {};
    in.move = move;
    in.mouse = plus(world.body.pos, scaled(world.body.aim, 100.0f));
    return in;
}

// Plays one candidate shot on the scratch copy; true when it ends in a
// possession and costs no integrity.
bool shotWorks(ScriptedPlayer& player, const World& world, Vector2 launchAt, int target,
               bool focus) {
    World& sim = *player.scratch;
    sim = world;
    InputFrame launch = {};
    launch.mouse = launchAt;
    launch.launchPressed = true;
    launch.focusHeld = focus;
    stepWorld(sim, launch, kStep);
    ++player.simulatedSteps;
    while (sim.round.inFlight && sim.mode == GameMode::Playing) {
        stepWorld(sim, flightInput(sim, target, focus), kStep);
        ++player.simulatedSteps;
    }
    return sim.possessions > world.possessions && sim.integrity == world.integrity;
}

// Active Hosts, nearest to the body first.
int hostsByDistance(const World& world, int order[kMaxHosts]) {
    int n = 0;
    for (int i = 0; i < kMaxHosts; ++i) {
        if (!world.hosts[i].active) continue;
        const float d = lengthOf(minus(world.hosts[i].pos, world.body.pos));
        int j = n++;
        while (j > 0 && lengthOf(minus(world.hosts[order[j - 1]].pos, world.body.pos)) > d) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = i;
    }
    return n;
}

// Candidate k of a Host: 0 is straight at it, then 15, -15, 30, -30 ... degrees.
Vector2 candidateLaunchPoint(const World& world, const Host& host, int k) {
    if (k == 0) return host.pos;
    const Vector2 to = minus(host.pos, world.body.pos);
    const float side = (k % 2 == 1) ? 1.0f : -1.0f;
    const float angle =
        std::atan2(to.y, to.x) + side * static_cast<float>((k + 1) / 2) * kAngleStep;
    return plus(world.body.pos, {kAhead * std::cos(angle), kAhead * std::sin(angle)});
}

bool searchShot(ScriptedPlayer& player, const World& world, InputFrame& launch) {
    ++player.searches;
    int order[kMaxHosts];
    const int n = hostsByDistance(world, order);
    for (bool focus : {false, true}) {
        for (int i = 0; i < n; ++i) {
            const Host& host = world.hosts[order[i]];
            const int candidates = player.turns ? 2 * kAnglesEachSide : 0;
            for (int k = 0; k <= candidates; ++k) {
                const Vector2 at = candidateLaunchPoint(world, host, k);
                if (shotWorks(player, world, at, order[i], focus)) {
                    player.target = order[i];
                    player.focus = focus;
                    player.turnedShots += k > 0 ? 1 : 0;
                    player.focusShots += focus ? 1 : 0;
                    launch = {};
                    launch.mouse = at;
                    launch.launchPressed = true;
                    launch.focusHeld = focus;
                    return true;
                }
            }
        }
    }
    return false;
}

// How many steps the body stays unhit holding `move` (up to the horizon).
int stepsUnhit(ScriptedPlayer& player, const World& world, Vector2 move) {
    World& sim = *player.scratch;
    sim = world;
    for (int s = 0; s < kSafetyHorizon; ++s) {
        stepWorld(sim, housedInput(sim, move), kStep);
        ++player.simulatedSteps;
        if (sim.integrity < world.integrity) return s;
    }
    return kSafetyHorizon;
}

// The move to hold while waiting: keep the current one while it is safe, else
// the first safe one of standing still and the eight directions, else the one
// that is hit last.
Vector2 safeMove(ScriptedPlayer& player, const World& world) {
    Vector2 best = player.walk;
    int bestSteps = stepsUnhit(player, world, player.walk);
    for (const Vector2& move : kMoves) {
        if (bestSteps >= kSafetyHorizon) break;
        const int steps = stepsUnhit(player, world, move);
        if (steps > bestSteps) {
            best = move;
            bestSteps = steps;
        }
    }
    return best;
}

Vector2 cellCentre(const World& world, int cell) {
    return {world.arena.x + kCell * (static_cast<float>(cell % kCols) + 0.5f),
            world.arena.y + kCell * (static_cast<float>(cell / kCols) + 0.5f)};
}

// Whether a launch from a body at `at` toward some Host would meet no wall.
bool hostInSight(const World& world, Vector2 at) {
    for (const Host& host : world.hosts) {
        if (!host.active) continue;
        const Vector2 aim = normalizeOr(minus(host.pos, at), {1.0f, 0.0f});
        if (clearLineTo(world, plus(at, scaled(aim, kLaunchOffset)), host)) return true;
    }
    return false;
}

// One keyboard move toward the next cell on the shortest walk to a spot with a
// Host in sight; standing still when there is none, or when the body is there.
Vector2 walkTowardSight(const World& world) {
    // Kept out of the stack frame: the map is some 22 kB.
    static int parent[kCols * kRows];  // the cell a cell was reached from; -1 start, -2 not reached
    static int queue[kCols * kRows];
    int start = -1;
    float nearest = 1e9f;
    for (int cell = 0; cell < kCols * kRows; ++cell) {
        parent[cell] = -2;
        const Vector2 c = cellCentre(world, cell);
        const float d = lengthOf(minus(c, world.body.pos));
        if (d < nearest && !isBlocked(world, c, kWalkClearance)) {
            nearest = d;
            start = cell;
        }
    }
    if (start < 0) return {0.0f, 0.0f};
    int head = 0;
    int tail = 0;
    queue[tail++] = start;
    parent[start] = -1;
    int goal = -1;
    while (head < tail) {
        const int cell = queue[head++];
        if (hostInSight(world, cellCentre(world, cell))) {
            goal = cell;
            break;
        }
        const int col = cell % kCols;
        const int row = cell / kCols;
        const int next[4] = {col > 0 ? cell - 1 : -1, col < kCols - 1 ? cell + 1 : -1,
                             row > 0 ? cell - kCols : -1, row < kRows - 1 ? cell + kCols : -1};
        for (int n : next) {
            const bool open = n >= 0 && parent[n] == -2;
            if (!open || isBlocked(world, cellCentre(world, n), kWalkClearance)) continue;
            parent[n] = cell;
            queue[tail++] = n;
        }
    }
    if (goal < 0) return {0.0f, 0.0f};
    // Head for the first cell of the walk that the body has not reached yet.
    int waypoint = goal;
    while (parent[waypoint] >= 0 && parent[parent[waypoint]] >= 0) waypoint = parent[waypoint];
    const Vector2 to = minus(cellCentre(world, waypoint), world.body.pos);
    const auto key = [](float d) { return d > kArrived ? 1.0f : (d < -kArrived ? -1.0f : 0.0f); };
    return {key(to.x), key(to.y)};
}

// Without lookahead: the nearest Host in clear sight of the launch point.
bool straightShot(ScriptedPlayer& player, const World& world, InputFrame& launch) {
    int order[kMaxHosts];
    const int n = hostsByDistance(world, order);
    for (int i = 0; i < n; ++i) {
        const Host& host = world.hosts[order[i]];
        const Vector2 aim = normalizeOr(minus(host.pos, world.body.pos), world.body.aim);
        if (clearLineTo(world, plus(world.body.pos, scaled(aim, kLaunchOffset)), host)) {
            player.target = order[i];
            player.focus = true;
            launch = {};
            launch.mouse = host.pos;
            launch.launchPressed = true;
            launch.focusHeld = true;
            return true;
        }
    }
    return false;
}

}  // namespace

ScriptedPlayer makeScriptedPlayer(World* scratch, PlayStyle style, uint32_t seed) {
    ScriptedPlayer player = {};
    player.lookahead = style != PlayStyle::Greedy;
    player.turns = style == PlayStyle::TurnsAndBanks;
    player.scratch = scratch;
    player.target = -1;
    player.noise = seed == 0 ? 1u : seed;
    return player;
}

InputFrame scriptedInput(ScriptedPlayer& player, const World& world) {
    if (world.mode != GameMode::Playing) return InputFrame{};
    if (world.round.inFlight) return flightInput(world, player.target, player.focus);

    if (player.waitSteps <= 0 && !(world.clearTimer > 0.0f)) {
        InputFrame launch;
        const bool found = player.lookahead ? searchShot(player, world, launch)
                                            : straightShot(player, world, launch);
        if (found) return launch;
    }
    if (player.waitSteps <= 0) {
        if (player.lookahead) {
            player.waitSteps = kStepsBetweenSearches;
            player.walk = walkTowardSight(world);
            player.walk = safeMove(player, world);
        } else {
            player.waitSteps = kWanderSteps;
            player.walk = kMoves[nextNoise(player.noise) % 9];
        }
    }
    --player.waitSteps;
    player.walkingSteps += (player.walk.x != 0.0f || player.walk.y != 0.0f) ? 1 : 0;
    return housedInput(world, player.walk);
}

bool clearLineTo(const World& world, Vector2 from, const Host& host) {
    const Vector2 to = minus(host.pos, from);
    const float dist = lengthOf(to);
    const float touch = host.radius + kRoundRadius;
    if (dist <= touch) return true;
    // Half a pixel into the Host, so the sweep reaches the touching point.
    const Vector2 end = plus(from, scaled(to, (dist - touch + 0.5f) / dist));
    return !sweepWalls(world, from, end, kRoundRadius).hit;
}
