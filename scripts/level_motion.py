"""The ball and the moving beats frame by frame, as the game plays them.

make_levels.py designs each level's run with this: where the player stops and for how long, and
how every moving beat is turned (or timed) so that the run meets it in the middle of its open
window. The model follows the game's frame order: obstacles move in a frame's updates, the ball
after them, contacts are tested next (gloves with the pose their animation left at the end of the
frame before), times are seconds of level time, a frame is 1/60 s.
"""

import math
import random
import struct

FRAME = 1.0 / 60.0
BALL = 0.45              # the player ball's collider
BAR_SPEED = 80.0         # degrees a second, bars and carousels
RUNNER_SPEED = 1000.0    # a ring turns this / (2 pi radius) degrees a second
STRAFE_SPEED = 2.0
# The level's clock: a bar's half turn, 135 frames. Every moving beat repeats with it, so a person
# who sees where one beat is in its turn knows where all of them are.
PERIOD_FRAMES = 135
PERIOD = PERIOD_FRAMES * FRAME
GOAL_REACH = 0.5 + 0.2 + BALL  # the goal stands 0.5 before the path's end; its trigger is 0.4 deep
# Character colliders: (radius, forward offset of the belly).
CHARACTERS = {"CharacterRunner": (0.19, 0.0), "CharacterBruiser": (0.22, 0.035), "CharacterFan": (0.2, 0.0)}
GLOVE_REST, GLOVE_FIST, GLOVE_REACH, GLOVE_RADIUS = 0.32, 0.3, 1.5, 0.2
GLOVE_CLIP = 2.0


def press_frame(t):
    """The frame a scripted switch at t seconds reaches (the frame whose end is the first at or after t)."""
    return max(0, int(math.ceil(t / FRAME - 1e-6)) - 1)


def frame_time(f):
    return (f + 0.5) * FRAME


_F32 = struct.Struct("f")


def f32(x):
    """x rounded to single precision: the game's ball runs on floats, and over half a minute at
    top speed their rounding puts it units ahead of a ball reckoned exactly."""
    return _F32.unpack(_F32.pack(x))[0]


DT = f32(FRAME)
SPEED_UP, SLOW_DOWN = f32(30.0 * DT), f32(40.0 * DT)


def step(v, d, hold):
    """One frame of the ball's law, in single precision as the game reckons it."""
    if v < 12.0 and hold:
        v = f32(v + SPEED_UP)
    elif v > SLOW_DOWN:
        v = f32(v - SLOW_DOWN)
    else:
        v = 0.0
    return v, f32(d + f32(v * DT))


def _yaw_axes(yaw):
    """World (x, z) of a node's local +x and +z turned by `yaw` degrees."""
    a = math.radians(yaw)
    return (math.cos(a), -math.sin(a)), (math.sin(a), math.cos(a))


def _rect_distance(px, pz, cx, cz, ux, uz, half_long, half_wide):
    dx, dz = px - cx, pz - cz
    a = abs(dx * ux + dz * uz) - half_long
    b = abs(-dx * uz + dz * ux) - half_wide
    return math.hypot(max(a, 0.0), max(b, 0.0))


def _smooth01(x):
    x = min(max(x, 0.0), 1.0)
    return x * x * (3.0 - 2.0 * x)


def _ease_out(x):
    x = min(max(x, 0.0), 1.0)
    return 1.0 - (1.0 - x) * (1.0 - x)


def punch_extension(n):
    n -= math.floor(n)
    if n < 0.45:
        return 0.0
    if n < 0.52:
        return GLOVE_REACH * _ease_out((n - 0.45) / 0.07)
    if n < 0.68:
        return GLOVE_REACH
    if n < 0.95:
        return GLOVE_REACH * (1.0 - _smooth01((n - 0.68) / 0.27))
    return 0.0


class Mover:
    """A moving beat. `zone` is the stretch of path (distances) where it can touch the ball;
    `period` is how often, in seconds, it shows the ball the same face. `touches(t, x, z)` tells
    whether the ball's collider at (x, z) meets it at level time t (the end of a frame)."""

    kind = ""
    phase_free = False   # its phase is a turn the generator sets
    sizes = None         # (setter, choices from the kindest): how much of the road it takes, when free

    def __init__(self, name, at, zone, period):
        self.name, self.at, self.zone, self.period = name, at, zone, period
        self.tau = 0.0   # the beat shows at time t what it shows at t + tau with no turn


class Turning(Mover):
    """A bar (a beam across its pole) or a carousel (dancers at the ends of an arm)."""

    phase_free = True

    def __init__(self, name, at, zone, centre, reverse, half=None, dancers=None, radius=0.0, character="CharacterFan"):
        super().__init__(name, at, zone, 180.0 / BAR_SPEED if (dancers or 2) % 2 == 0 else 360.0 / BAR_SPEED)
        self.kind = "carousel" if dancers else "bar"
        self.centre, self.sign, self.half = centre, (-1.0 if reverse else 1.0), half
        self.dancers, self.radius = dancers, radius
        self.reach = BALL + CHARACTERS[character][0]

    def start_yaw(self):
        """The turn to stand at when the level starts."""
        return (self.sign * BAR_SPEED * self.tau) % 360.0

    def touches(self, t, x, z):
        yaw = self.sign * BAR_SPEED * t
        (ux, uz), (fx, fz) = _yaw_axes(yaw)
        cx, cz = self.centre
        if self.kind == "bar":
            return _rect_distance(x, z, cx, cz, ux, uz, self.half, 0.08) < BALL
        for k in range(self.dancers):
            a = 2.0 * math.pi * k / self.dancers
            lx, lz = self.radius * math.sin(a), self.radius * math.cos(a)
            if math.hypot(x - (cx + lx * ux + lz * fx), z - (cz + lx * uz + lz * fz)) < self.reach:
                return True
        return False


class Ring(Mover):
    phase_free = True
    kind = "ring"

    def __init__(self, name, at, centre, radius, runners, followers, reverse, character="CharacterRunner"):
        self.speed = RUNNER_SPEED / (2.0 * math.pi * radius)
        step_deg = 360 // runners
        super().__init__(name, at, (at - radius - 1.0, at + radius + 1.0), step_deg / self.speed)
        self.centre, self.radius, self.sign = centre, radius, (-1.0 if reverse else 1.0)
        follower = 1.4 * 360.0 / (radius * 2.0 * math.pi)
        self.angles = [math.radians(step_deg * i - j * follower) for i in range(runners) for j in range(followers + 1)]
        self.reach = BALL + CHARACTERS[character][0]

    def start_yaw(self):
        return (self.sign * self.speed * self.tau) % 360.0

    def touches(self, t, x, z):
        yaw = self.sign * self.speed * t
        (ux, uz), (fx, fz) = _yaw_axes(yaw)
        cx, cz = self.centre
        for a in self.angles:
            lx, lz = self.radius * math.cos(a), self.radius * math.sin(a)
            if math.hypot(x - (cx + lx * ux + lz * fx), z - (cz + lx * uz + lz * fz)) < self.reach:
                return True
        return False


class Strafers(Mover):
    """A column jogging across the road; its phase is set by its radius (the period) alone."""

    kind = "strafe"

    def __init__(self, name, at, origin, yaw, count, radius, sync, character="CharacterBruiser"):
        n = max(1, math.ceil(count))
        super().__init__(name, at, (at - 1.0, at + 1.3 * (n - 1) + 1.0), radius)
        self.origin, self.count, self.sync = origin, n, sync
        (self.rx, self.rz), (self.fx, self.fz) = _yaw_axes(yaw)
        self.reach = BALL + CHARACTERS[character][0]
        self.belly = -CHARACTERS[character][1]   # they face back along the road
        self.set_radius(radius)

    def set_radius(self, radius):
        self.radius = radius
        self.period = radius
        self._xs = []

    def _x(self, frame):
        # LineMovementConstant, frame by frame from the level's first frame.
        xs = self._xs
        if not xs:
            xs.append((0.0, 1.0))
        while len(xs) <= frame + 1:
            p, direction = xs[-1]
            p = f32(p + f32(direction * f32(STRAFE_SPEED * DT)))
            if p >= self.radius:
                p, direction = self.radius, -1.0
            elif p <= -self.radius:
                p, direction = -self.radius, 1.0
            xs.append((p, direction))
        return xs[frame + 1][0]

    def touches(self, t, x, z):
        frame = int(round(t / FRAME)) - 1
        if frame < 0:
            return False
        s = self._x(frame)
        ox, oz = self.origin
        for k in range(self.count):
            side = -s if (self.sync or k % 2) else s
            along = 1.3 * k + self.belly
            cx, cz = ox + self.rx * side + self.fx * along, oz + self.rz * side + self.fz * along
            if math.hypot(x - cx, z - cz) < self.reach:
                return True
        return False


class Gloves(Mover):
    """A row of gloves punching together, restarted every `wait` seconds by their group timer;
    the wait sets their phase."""

    kind = "gloves"

    def __init__(self, name, at, zone, posts, wait):
        super().__init__(name, at, zone, wait)
        self.posts = posts   # (post x, z, punch direction x, z)
        self.set_wait(wait)

    def set_wait(self, wait):
        self.wait = wait
        self.frames = max(1, int(math.ceil(wait / FRAME - 1e-4)))  # the timer fires every this many frames
        self.period = self.frames * FRAME

    def touches(self, t, x, z):
        frame = int(round(t / FRAME)) - 1
        posed = frame - 1   # contacts see the pose left by the frame before
        if posed < 0:
            return False
        last = (posed + 1) // self.frames * self.frames - 1   # the timer's latest firing at or before
        clip = (posed - last) * FRAME if last >= 0 else posed * FRAME
        reach = GLOVE_REST + GLOVE_FIST + punch_extension(clip / GLOVE_CLIP)
        for px, pz, dx, dz in self.posts:
            if math.hypot(x - (px + dx * reach), z - (pz + dz * reach)) < BALL + GLOVE_RADIUS:
                return True
        return False


# ----------------------------------------------------------------------------------------- playing

class Course:
    def __init__(self, path, movers):
        self.path = path
        self.movers = sorted(movers, key=lambda m: m.zone[0])
        self.goal = path.length - GOAL_REACH

    def play(self, frames, limit=45.0, record=False):
        """Plays a run given as the frames its switches reach (down, up, down, ...). Answers
        (won, time, what hit the ball or None, [(t, d, x, z)] when recording)."""
        switches = sorted(frames)
        k, hold = 0, False
        v = d = 0.0
        trace = []
        for f in range(int(limit / FRAME)):
            while k < len(switches) and switches[k] <= f:
                hold = not hold
                k += 1
            v, d = step(v, d, hold)
            t = (f + 1) * FRAME
            x, _, z = self.path.point(d)
            if record:
                trace.append((t, d, x, z))
            for m in self.movers:
                if m.zone[0] > d:
                    break
                if d <= m.zone[1] and m.touches(t + m.tau, x, z):
                    return False, t, m, trace
            if d >= self.goal:
                return True, t, None, trace
        return False, limit, None, trace


def jittered(times, rng, amplitude):
    """Each switch moved by its own uniform amount, never before the one it follows."""
    out, last = [], 0.0
    for t in times:
        last = max(last, max(0.0, t + rng.uniform(-amplitude, amplitude)))
        out.append(last)
    return out


def win_share(course, times, trials=100, amplitude=0.1, seed=1):
    rng = random.Random(seed)
    wins, hits = 0, {}
    for _ in range(trials):
        won, _, hit, _ = course.play([press_frame(t) for t in jittered(times, rng, amplitude)])
        wins += won
        if hit is not None:
            hits[hit.name] = hits.get(hit.name, 0) + 1
    return wins / trials, hits


def open_shifts(mover, trace, shifts):
    """For each shift (seconds) whether the ball of `trace`, meeting the beat that much further
    on in its cycle than it is set to, passes it."""
    lo, hi = mover.zone
    inside = [(t + mover.tau, x, z) for t, d, x, z in trace if lo <= d <= hi]
    return [not any(mover.touches(t + s, x, z) for t, x, z in inside) for s in shifts]


def room(mover, trace, reach):
    """(early, late): seconds, in frames up to `reach`, by which the ball of `trace` may meet the
    beat early or late and still pass it; (0, 0) when it does not pass on time."""
    lo, hi = mover.zone
    inside = [(t + mover.tau, x, z) for t, d, x, z in trace if lo <= d <= hi]

    def passes(frames):
        s = frames * FRAME
        return not any(mover.touches(t + s, x, z) for t, x, z in inside)

    if not passes(0):
        return 0.0, 0.0
    n = int(reach / FRAME)
    early = next((i - 1 for i in range(1, n + 1) if not passes(-i)), n)
    late = next((i - 1 for i in range(1, n + 1) if not passes(i)), n)
    return early * FRAME, late * FRAME


def longest_open(flags, cyclic):
    """(start, length) of the longest run of True in flags."""
    n = len(flags)
    if all(flags):
        return 0, n
    best, best_start = 0, 0
    seq = flags + flags if cyclic else flags
    run = 0
    for i, ok in enumerate(seq):
        run = run + 1 if ok else 0
        if run > best and run <= n:
            best, best_start = run, i - run + 1
    return best_start % n, best
