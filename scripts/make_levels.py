#!/usr/bin/env python3
"""Writes the level scenes: content/scenes/Level1Scene.json ... Level30Scene.json and StartupScene.json.

The levels are designed here, in the RECIPES table at the bottom: each level is a path shape, a
road, a theme for the scenery and a list of beats (obstacles, characters and crowds) laid out along
the path in order. Run it from anywhere; it rewrites every scene file, and the same recipes always
give the same files. The game loads the JSON this writes, so commit both.

    scripts/make_levels.py            # write all scenes
    scripts/make_levels.py --check    # fail if a scene file differs from what the recipes give
"""

import argparse
import json
import math
import random
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import level_motion as motion  # noqa: E402 (beside this script)

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"
RUNS = SCENES / "designed_runs"   # the run each level is designed for, as an input script

BALL_RADIUS = 0.5
# The first stretch is clear, and short enough that its first beat shows from the home screen: a
# person times the first press by it.
START_CLEAR = 6.0
GOAL_CLEAR = 16.0    # the goal's stands line the last stretch, which stays straight
CAMERA_BACK = 5.5    # the game keeps the main camera this far behind the ball along z
CHANNEL_HEIGHT = 1.0  # the channel road's radius
# Between two moving beats: braking from top speed takes 1.8 units, a release a tenth of a second
# late adds 1.2, and the ball should come to rest clear of the next beat's reach.
STOP_ROOM = 7.5


# ----------------------------------------------------------------------------------------- path

def _sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def _add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def _mul(a, k): return (a[0] * k, a[1] * k, a[2] * k)
def _dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def _len(a): return math.sqrt(_dot(a, a))


def _unit(a):
    n = _len(a)
    return _mul(a, 1.0 / n) if n > 1e-6 else (0.0, 0.0, 0.0)


class CoursePath:
    """The level's path as the engine builds it from anchors with automatic handles (open paths),
    with positions and headings by distance along it."""

    def __init__(self, anchors):
        self.anchors = anchors
        n = len(anchors)
        dirs = [(0.0, 0.0, 0.0)] * n
        for i in range(1, n - 1):
            din = _unit(_sub(anchors[i], anchors[i - 1]))
            dout = _unit(_sub(anchors[i + 1], anchors[i]))
            mean = _unit(_add(din, dout))
            dirs[i] = mean if mean != (0.0, 0.0, 0.0) else dout

        def mirror(end, neighbour):
            chord = _unit(_sub(anchors[max(end, neighbour)], anchors[min(end, neighbour)]))
            other = dirs[neighbour]
            if neighbour in (0, n - 1):
                other = chord
            dirs[end] = _unit(_sub(_mul(chord, 2.0 * _dot(chord, other)), other))

        mirror(0, 1)
        mirror(n - 1, n - 2)

        def handle(direction, chord):
            length = _len(chord)
            if length <= 1e-6:
                return (0.0, 0.0, 0.0)
            cos_a = max(0.0, _dot(direction, _mul(chord, 1.0 / length)))
            return _mul(direction, length / (1.5 * (1.0 + cos_a)))

        self.segments = []
        for i in range(n - 1):
            a, b = anchors[i], anchors[i + 1]
            out = handle(dirs[i], _sub(b, a))
            into = _mul(handle(dirs[i + 1], _sub(b, a)), -1.0)
            self.segments.append((a, _add(a, out), _add(b, into), b))

        # Dense samples with their distances, for lookups by distance.
        self.samples = []
        self.dist = []
        travelled = 0.0
        previous = None
        for seg in self.segments:
            steps = 400
            for j in range(0 if not self.samples else 1, steps + 1):
                p = self._point(seg, j / steps)
                if previous is not None:
                    travelled += _len(_sub(p, previous))
                self.samples.append(p)
                self.dist.append(travelled)
                previous = p
        self.length = travelled

    @staticmethod
    def _point(c, t):
        u = 1.0 - t
        return _add(_add(_mul(c[0], u * u * u), _mul(c[1], 3 * u * u * t)),
                    _add(_mul(c[2], 3 * u * t * t), _mul(c[3], t * t * t)))

    def _index(self, s):
        s = min(max(s, 0.0), self.length)
        lo, hi = 0, len(self.dist) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.dist[mid] <= s:
                lo = mid
            else:
                hi = mid
        return lo, s

    def point(self, s):
        i, s = self._index(s)
        span = self.dist[i + 1] - self.dist[i]
        f = (s - self.dist[i]) / span if span > 0 else 0.0
        a, b = self.samples[i], self.samples[i + 1]
        return _add(a, _mul(_sub(b, a), f))

    def heading(self, s):
        """Unit direction of travel at distance s."""
        a = self.point(max(0.0, s - 0.2))
        b = self.point(min(self.length, s + 0.2))
        return _unit(_sub(b, a))

    def yaw(self, s):
        """The turn about the up axis, in degrees, that makes +z look along the path at s."""
        d = self.heading(s)
        return math.degrees(math.atan2(d[0], d[2]))

    def bend(self, s, span=3.0):
        """How far the path turns, in degrees, over `span` either side of s; positive to the right."""
        a, b = self.heading(s - span), self.heading(s + span)
        cross = a[2] * b[0] - a[0] * b[2]
        return math.degrees(math.atan2(cross, _dot(a, b)))

    def right(self, s):
        d = self.heading(s)
        return (d[2], 0.0, -d[0])

    def beside(self, s, offset):
        """The point `offset` to the right of the path at s (negative: to the left)."""
        return _add(self.point(s), _mul(self.right(s), offset))

    def distance_to(self, p):
        """Shortest distance in the ground plane from p to the path, with a coarse then fine search."""
        best = float("inf")
        best_i = 0
        for i in range(0, len(self.samples), 20):
            q = self.samples[i]
            d = (q[0] - p[0]) ** 2 + (q[2] - p[2]) ** 2
            if d < best:
                best, best_i = d, i
        lo, hi = max(0, best_i - 40), min(len(self.samples), best_i + 40)
        for i in range(lo, hi):
            q = self.samples[i]
            d = (q[0] - p[0]) ** 2 + (q[2] - p[2]) ** 2
            best = min(best, d)
        return math.sqrt(best)


def lateral_profile(shape):
    """Anchors from a shape: pieces along world z, each moving the path sideways.
    ("straight", dz) | ("shift", dz, dx): ease sideways by dx | ("s", dz, amp): out by amp and back |
    ("wiggle", dz, amp, waves): a chicane of `waves` full swings."""
    points = [(0.0, 0.0, 0.0)]
    x, z = 0.0, 0.0
    for piece in shape:
        kind, dz = piece[0], piece[1]
        n = max(1, int(round(dz / 7.0)))
        if kind == "wiggle":
            n = max(n, int(piece[3]) * 4)
        for k in range(1, n + 1):
            t = k / n
            if kind == "straight":
                off = 0.0
            elif kind == "shift":
                off = piece[2] * (1 - math.cos(math.pi * t)) / 2
            elif kind == "s":
                off = piece[2] * math.sin(math.pi * t)
            elif kind == "wiggle":
                off = piece[2] * math.sin(2 * math.pi * piece[3] * t)
            else:
                raise ValueError("unknown path piece " + kind)
            points.append((round(x + off, 3), 0.0, round(z + dz * t, 3)))
        if kind == "shift":
            x += piece[2]
        z += dz
    return points


# ----------------------------------------------------------------------------------------- scene

def r3(v):
    return [round(v[0], 3), round(v[1], 3), round(v[2], 3)]


def ground(v):
    """A place on the ground: the path may run above it (the channel road's path does)."""
    return [round(v[0], 3), 0.0, round(v[2], 3)]


class Level:
    def __init__(self, number):
        self.number = number
        self.rng = random.Random(1000 + number)
        self.objects = []
        self.counts = {}
        self.keepout = []   # (point, radius): where scenery must not stand
        # 0 for the first five levels, 1 for the next five, ... 5 for the last five.
        self.tier = (number - 1) // 5
        self.movers = []    # the moving beats, for the timing: (motion.Mover, what sets its phase in the scene)
        self.stops = []     # which of them the player stops for, by index
        self.beat_of = {}   # the recipe's beat of each moving one, by name

    def name(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return f"{base} {self.counts[base]}"

    def add(self, obj):
        self.objects.append(obj)
        return obj

    def template(self, template, position, yaw=0.0, name=None, fields=None):
        """A template instance standing on the ground."""
        obj = {"template": template}
        if name:
            obj["name"] = name
        obj["position"] = ground(position)
        if yaw:
            obj["rotation"] = [0, round(yaw, 2), 0]
        if fields:
            obj["fields"] = fields
        return self.add(obj)

    def keep_clear(self, point, radius):
        self.keepout.append((point, radius))


# ----------------------------------------------------------------------------------------- beats
#
# Each beat returns its length along the path; `s` is where it begins. Offsets are to the right of
# the direction of travel. Everything that can touch the ball's line moves, and moves through it
# with gaps; everything standing still keeps clear of the line by a margin the player can see.

# Half sizes of the still obstacles' colliders: (across the road, along it) when the obstacle
# stands square to the road. Barriers along a roadside are turned a quarter.
STILL = {
    "ObstacleCone": (0.16, 0.16),
    "ObstacleBlock": (0.57, 0.27),
    "ObstacleSpikes": (0.55, 0.25),
    "ObstacleBarrier": (0.87, 0.05),
}
STILL_MARGIN = 0.5  # between the ball's side and a still obstacle's side


def beat_gate(lv, path, s, kind="ObstacleCone"):
    """Two still obstacles flanking the road: a narrow gate."""
    offset = BALL_RADIUS + STILL_MARGIN + STILL[kind][0]
    for side in (-1, 1):
        p = path.beside(s + 0.5, side * offset)
        lv.template(kind, p, path.yaw(s + 0.5), name=lv.name(kind[8:]))
        lv.keep_clear(p, 1.5)
    return 1.0


def beat_fence(lv, path, s, side, length=6.0, kind="ObstacleBarrier"):
    """A row of still obstacles along one side of the road."""
    along = kind == "ObstacleBarrier"
    step = 1.9 if along else 1.4
    count = max(1, int(length / step))
    half = STILL[kind][1] if along else STILL[kind][0]
    offset = BALL_RADIUS + STILL_MARGIN + half + (0.2 if along else 0.0)
    for k in range(count):
        d = s + 0.5 + k * step
        p = path.beside(d, side * offset)
        lv.template(kind, p, path.yaw(d) + (90.0 if along else 0.0), name=lv.name(kind[8:]))
        lv.keep_clear(p, 1.5)
    return count * step


BAR_CLEAR = BALL_RADIUS + 0.08  # from the ball's line to the side of a bar that misses it
BAR_REACHES = (0.15, 0.25, 0.35, 0.45, 0.55, 0.65, 0.75)  # the timing's choices, kindest first
STOP_REACH = 0.45    # a bar the player waits for stands well across the road while shut


def beat_bar(lv, path, s, size="RotatingBar", side=1, reverse=False, reach=None):
    """A turning bar on a pole beside the line; its arm sweeps across the road. `reach` is how
    far the arm's tip sweeps past the ball's side, as a share of the arm: the further, the longer
    the road stays shut. Unless the recipe sets it, the timing does, to the level's margin."""
    half = {"RotatingBarShort": 1.0, "RotatingBar": 1.4, "RotatingBarLong": 2.0}[size]
    d = s + half + 0.3
    # On a bend the pole goes on the outside: on the inside the road would hug the pole and the
    # bar would hang over it for most of its turn.
    turn = path.bend(d, half + 1.0)
    if abs(turn) > 6.0:
        side = -1 if turn > 0 else 1

    def pivot(share):
        return path.beside(d, side * (half + BAR_CLEAR - share * half))

    p = pivot(BAR_REACHES[0] if reach is None else reach)
    fields = {"RotatingBarEnemyScript": {"reverse": True}} if reverse else None
    obj = lv.template(size, p, path.yaw(d), name=lv.name("Bar"), fields=fields)
    mover = motion.Turning(obj["name"], d, (d - half - 1.0, d + half + 1.0), (p[0], p[2]), reverse, half=0.97 * half)
    if reach is None:
        def place(share):
            q = pivot(share)
            obj["position"] = ground(q)
            mover.centre = (q[0], q[2])
        mover.sizes = (place, BAR_REACHES)
    lv.movers.append((mover, obj))
    lv.keep_clear(p, half + 1.0)
    return 2 * half + 0.6


# A glove row's timer fires on the frame its time first reaches the wait: half a frame short of
# the clock's period makes that every period, whatever the rounding of the time.
GLOVE_WAIT = (motion.PERIOD_FRAMES - 0.5) * motion.FRAME


def beat_gloves(lv, path, s, sides=(1,), spacing=2.4, reach=1.55):
    """Punching gloves on posts beside the road, one after another, restarted together by a timer
    on the level's clock."""
    names, posts = [], []
    for k, side in enumerate(sides):
        d = s + 0.5 + k * spacing
        p = path.beside(d, side * reach)
        # The glove punches along the post's +x: towards the road.
        yaw = path.yaw(d) + (180.0 if side > 0 else 0.0)
        name = lv.name("Glove")
        names.append(name)
        lv.template("BoxGlove", p, yaw, name=name)
        lv.keep_clear(p, 2.0)
        punch, _ = motion._yaw_axes(yaw)
        posts.append((p[0], p[2], punch[0], punch[1]))
    timers = []
    for start in range(0, len(names), 4):
        component = {"type": "MultipleEnemiesControllerScript", "waitTime": round(GLOVE_WAIT, 4)}
        for i, n in enumerate(names[start:start + 4]):
            component[f"animator{i + 1}"] = "/" + n
        timers.append(component)
        lv.add({"name": lv.name("Glove Timer"), "components": [component]})
    first, last = s + 0.5, s + 0.5 + (len(sides) - 1) * spacing
    mover = motion.Gloves(names[0], (first + last) / 2, (first - 1.0, last + 1.0), posts, round(GLOVE_WAIT, 4))
    lv.movers.append((mover, timers))
    return (len(sides) - 1) * spacing + 1.0


RUNNER_SPEED = 1000.0 / 360.0  # along the circle, whatever its radius
FOLLOWER_SPACING = 1.4
BLOCKED = 2 * (0.45 + 0.2)     # of a track, where a character crosses the ball's line
MIN_WINDOW = 1.0               # seconds: the shortest gap a player gets to slip through


def ring_window(radius, runners, followers):
    """Seconds the ball has to enter the ring and still leave it before the next group of runners
    arrives where it leaves, rolling across at top speed. With an even number of runners the
    groups cross the ball's way in and out at the same moments; with an odd number the way out
    is half a gap off and the ball meets the next group there."""
    arc = 2 * math.pi * radius * (360 // runners) / 360
    window = (arc - FOLLOWER_SPACING * followers - BLOCKED) / RUNNER_SPEED
    crossing = 2 * radius / 12.0
    if runners % 2:
        window /= 2
    return window - crossing


def ring_radius(runners):
    """The radius at which the runners keep the level's clock: one step between two of them a
    period. The runners run at a fixed pace, so a ring's radius sets how fast it turns."""
    return round(motion.PERIOD * RUNNER_SPEED * runners / (2 * math.pi), 5)


def beat_ring(lv, path, s, runners=4, followers=0, reverse=False, backward=False, offset=0.0,
              character="CharacterRunner"):
    """A ring of runners circling a point of the road: the ball crosses their track twice."""
    radius = ring_radius(runners)
    window = ring_window(radius, runners, followers)
    assert window >= MIN_WINDOW, f"level {lv.number}: ring {radius}/{runners}/{followers} leaves gaps of {window:.2f} s"
    d = s + radius + 0.5
    p = path.beside(d, offset)
    comp = {"type": "CharacterEnemyRunCircleScript", "characterTemplate": character, "radius": radius,
            "numberOfEnemies": runners}
    if followers:
        comp["enemyDuplicates"] = followers
    if reverse:
        comp["reverse"] = True
    if backward:
        comp["runBackward"] = True
    obj = lv.add({"name": lv.name("Runners"), "position": ground(p), "components": [comp]})
    lv.movers.append((motion.Ring(obj["name"], d, (p[0], p[2]), radius, runners, followers, reverse, character), obj))
    lv.keep_clear(p, radius + 1.5)
    return 2 * radius + 1.0


# Strafers jog two units a second and stop at each end on the frame that reaches it: a radius
# whose side-to-side run is half a frame short of the clock's period crosses the road once a period.
STRAFE_RADIUS = round((motion.PERIOD_FRAMES - 0.5) * motion.FRAME * motion.STRAFE_SPEED / 2.0, 4)


def beat_strafe(lv, path, s, count=1, sync=False, character="CharacterBruiser"):
    """A column of characters along the road, jogging from side to side across it. They cross the
    line together once a period of the level's clock; a ball at full speed needs the gap to run the
    column's length."""
    radius = STRAFE_RADIUS
    crossing = (1.3 * (math.ceil(count) - 1) + BLOCKED) / 12.0
    slack = radius - BLOCKED / 2.0 - crossing
    assert slack >= 0.25, f"level {lv.number}: strafers {radius}/{count} leave {slack:.2f} s to get through"
    d = s + 0.5
    p = path.point(d)
    # Along the chord of the road under the column: on a bend the road's line then stays near the
    # column's middle, where the strafers cross it once a period; off it they would cross it at
    # alternating intervals.
    last = path.point(d + 1.3 * (max(1, math.ceil(count)) - 1))
    yaw = math.degrees(math.atan2(last[0] - p[0], last[2] - p[2])) if count > 1 else path.yaw(d)
    comp = {"type": "CharacterEnemySideStrafeScript", "characterTemplate": character, "radius": radius,
            "numberOfEnemies": count}
    if sync:
        comp["syncMove"] = True
    obj = lv.add({"name": lv.name("Strafers"), "position": ground(p), "rotation": [0, round(yaw, 2), 0],
                  "components": [comp]})
    lv.movers.append((motion.Strafers(obj["name"], d, (p[0], p[2]), round(yaw, 2), count, radius, sync, character), comp))
    lv.keep_clear(path.point(d + 0.65 * (count - 1)), radius + 1.5 + 0.65 * count)
    return 1.3 * (max(1, math.ceil(count)) - 1) + 1.0


DANCES = ("danceSamba", "danceMacarena", "danceGangman")


def beat_carousel(lv, path, s, radius=1.8, dancers=2, reverse=False, character="CharacterFan"):
    """Dancers on a turning platform centred on the road: they dance as they ride round, and the
    ball slips through between them."""
    d = s + radius + 0.5
    p = path.point(d)
    name = lv.name("Carousel")
    arm = {"name": "Arm", "children": []}
    for k in range(dancers):
        angle = 2 * math.pi * k / dancers
        dance = DANCES[(k + lv.number) % len(DANCES)]
        arm["children"].append({
            "name": f"Dancer {k + 1}",
            "position": [round(radius * math.sin(angle), 3), 0, round(radius * math.cos(angle), 3)],
            "components": [{"type": "CharacterDancingScript", "characterTemplate": character, dance: True}]})
    comp = {"type": "RotatingBarEnemyScript", "rotateTransform": "Arm"}
    if reverse:
        comp["reverse"] = True
    obj = lv.add({"name": name, "position": ground(p), "rotation": [0, round(path.yaw(d), 2), 0], "components": [comp],
            "children": [arm]})
    mover = motion.Turning(name, d, (d - radius - 1.0, d + radius + 1.0), (p[0], p[2]), reverse, dancers=dancers,
                           radius=radius, character=character)
    lv.movers.append((mover, obj))
    lv.keep_clear(p, radius + 1.5)
    return 2 * radius + 1.0


def beat_dancers(lv, path, s, side=1, count=2, character="CharacterFan", offset=1.6):
    """Dancers at the roadside, close enough to make the player flinch."""
    for k in range(count):
        d = s + 0.5 + 1.6 * k
        p = path.beside(d, side * offset)
        dance = DANCES[(k + lv.number + side) % len(DANCES)]
        lv.add({"name": lv.name("Dancer"), "position": ground(p),
                "rotation": [0, round(path.yaw(d) - side * 90, 2), 0],
                "components": [{"type": "CharacterDancingScript", "characterTemplate": character, dance: True}]})
        lv.keep_clear(p, 1.2)
    return 1.6 * (count - 1) + 1.0


CHEERS = ("cheering", "cheering2", "clapping", "sitting_clap", "standing_cheering")


def beat_crowd(lv, path, s, side=1, count=3, offset=2.2, character="CharacterFan"):
    """Spectators beside the road, facing it and cheering."""
    for k in range(count):
        d = s + 0.5 + 1.2 * k
        row = offset + (0.9 if k % 2 else 0.0)
        p = path.beside(d, side * row)
        cheer = CHEERS[(k * 2 + lv.number) % len(CHEERS)]
        lv.add({"name": lv.name("Spectator"), "position": ground(p),
                "rotation": [0, round(path.yaw(d) - side * 90, 2), 0],
                "components": [{"type": "CharacterSpectatorScript", "characterTemplate": character, cheer: True}]})
        lv.keep_clear(p, 1.0)
    return 1.2 * (count - 1) + 1.0


BEATS = {
    "gate": beat_gate,
    "fence": beat_fence,
    "bar": beat_bar,
    "gloves": beat_gloves,
    "ring": beat_ring,
    "strafe": beat_strafe,
    "carousel": beat_carousel,
    "dancers": beat_dancers,
    "crowd": beat_crowd,
}
# Beats that stand beside the road: they may share the road with the beat before them.
SIDE_BEATS = {"gate", "fence", "dancers", "crowd"}


def beat_length(kind, args):
    """Length a beat takes along the path, without placing it (a dry run on a straight path)."""
    probe = Level(0)
    straight = CoursePath([(0.0, 0.0, 0.0), (0.0, 0.0, 100.0)])
    return BEATS[kind](probe, straight, 0.0, **args)


# ----------------------------------------------------------------------------------------- timing
#
# The level's run is designed first: the player holds, and stops only as often as the recipe says,
# each time just short of a bar, carousel or ring. Then bars, carousels and rings get the turn
# that puts that run in the middle of their open window; glove rows and strafers keep the level's
# clock from its first frame, so the run's first press and each go are chosen within a period to
# meet them between blows. Every beat repeats with the clock, so a person who goes when a beat in
# view looks as it did for the run meets every later beat as the run does; each go resets what
# their hands got wrong before it.

FIRST_PRESS = 11     # frame of the run's first press: clear of the level's start whatever the jitter
WAIT_FRAMES = 36     # at rest at least 0.6 s before going again
PHASE_SAMPLES = 180  # shifts tried over a turning beat's period
JITTER = 0.1         # a hand's press or release lands this far either side
SPREAD = JITTER / math.sqrt(3.0)  # the standard deviation of one switch's error


class DesignedRun:
    def __init__(self):
        self.frames = [FIRST_PRESS]
        self.stops = []      # (the beat waited for, seconds at rest)
        self.windows = []    # (beat, go phase, seconds it may come early, late)
        self.time = 0.0

    def times(self):
        return [motion.frame_time(f) for f in self.frames]

    def tightest(self):
        """(seconds either way, go phase) of the narrowest window over the spread before it."""
        return min(((min(e, l), j) for _, j, e, l in self.windows), key=lambda w: w[0] / math.sqrt(2 * w[1] + 1),
                   default=(float("inf"), 0))

    def script(self, scene):
        room, phase = self.tightest()
        tightest = (f"the tightest beat leaves {room:.2f} s either way after {phase} stops" if self.windows
                    else "nothing moves")
        head = [f"# {scene}: the run the level is designed for; hold (down) and let go (up)",
                f"# wins in {self.time:.2f} s; {len(self.stops)} stops; {tightest}"]
        for mover, wait in self.stops:
            head.append(f"# waits {wait:.2f} s before '{mover.name}'")
        lines = [f"{t:.4f} {'down' if k % 2 == 0 else 'up'}" for k, t in enumerate(self.times())]
        return "\n".join(head + lines) + "\n"


def ride(course, frames, limit=45.0, until=None):
    """Where a ball playing `frames` is at the end of each frame, passing through everything:
    [(t, d, v, x, z)] up to the goal (or the distance `until`)."""
    switches, k, hold, v, d, out = sorted(frames), 0, False, 0.0, 0.0, []
    for f in range(int(limit / motion.FRAME)):
        while k < len(switches) and switches[k] <= f:
            hold, k = not hold, k + 1
        v, d = motion.step(v, d, hold)
        x, _, z = course.path.point(d)
        out.append(((f + 1) * motion.FRAME, d, v, x, z))
        if d >= course.goal or (until is not None and d >= until):
            break
    return out


def as_trace(rode):
    return [(t, d, x, z) for t, d, _, x, z in rode]


def rest_from(v, d):
    while v > 0.0:
        v, d = motion.step(v, d, False)
    return d


def cyclic_shifts(mover):
    return [mover.period * i / PHASE_SAMPLES for i in range(PHASE_SAMPLES)]


def centre_turning(mover, trace):
    """The phase that puts the run in the middle of the beat's open window."""
    shifts = cyclic_shifts(mover)
    mover.tau = 0.0
    start, length = motion.longest_open(motion.open_shifts(mover, trace, shifts), cyclic=True)
    mover.tau = (start + (length - 1) / 2.0) * mover.period / PHASE_SAMPLES
    return length * mover.period / PHASE_SAMPLES


def frame_window(mover, trace, reach=0.8):
    """(early, late): seconds the run may meet the beat early or late and still pass it."""
    return motion.room(mover, trace, reach)


def phase(mover, trace, need):
    """Times the beat for the run of `trace`, and where it can, narrows its window down to
    `need` seconds either way."""
    if mover.phase_free:
        if mover.sizes is not None:
            place, shares = mover.sizes
            fits = shares[0]
            for share in shares:
                place(share)
                centre_turning(mover, trace)
                if min(frame_window(mover, trace)) < need:
                    break
                fits = share
            place(fits)
        centre_turning(mover, trace)
    # Glove rows and strafers keep the level's clock from its first frame: the run's goes time them.


TURNING_BEATS = {"bar", "carousel", "ring"}
MOVING_BEATS = TURNING_BEATS | {"gloves", "strafe"}
SURE = 2.2           # a ball stops this many spreads clear of every beat
MARGIN = 4.0         # spreads of a hand's error each window leaves either way, unless the recipe says


def stop_beats(beats, count):
    """The beats the player stops for: `count` turning beats spread over the course (never the
    first moving beat: the run starts rolling), by their index in the recipe."""
    moving = [i for i, (kind, _, _) in enumerate(beats) if kind in MOVING_BEATS]
    chosen, after = [], 0
    for k in range(1, count + 1):
        target = k * len(moving) / (count + 1)
        left = [n for n in range(after + 1, len(moving)) if beats[moving[n]][0] in TURNING_BEATS]
        left = [n for n in left if sum(1 for m in left if m > n) >= count - k]
        assert left, f"no turning beat left for stop {k} of {count}"
        after = min(left, key=lambda n: (abs(n - target), n))
        chosen.append(moving[after])
    return chosen


def rest_spread(stops_before):
    """Standard deviation of where a ball comes to rest (units): the errors of every switch so
    far and of the release itself, at top speed."""
    return 12.0 * SPREAD * math.sqrt(2 * stops_before + 2)


def stop_room(stops_before):
    """The gap a stop needs before its beat: clear of the beat before when let go, braking, and
    clear of the beat ahead at rest, each with the spread of where the ball is by then."""
    return 2 * SURE * rest_spread(stops_before) + 1.8 + 1.7


def clocked_go(course, frames, press, clocked, until):
    """The frames after `press` (within one period of the level's clock) to go at, so that the
    beats that keep the clock meet the run with the most room either way."""
    def room(w):
        trace = as_trace(ride(course, frames + [press + w], until=until + 2.0))
        return min(min(frame_window(m, trace)) for m in clocked)

    coarse = max(range(0, motion.PERIOD_FRAMES, 3), key=room)
    return max(((coarse + k) % motion.PERIOD_FRAMES for k in range(-2, 3)), key=lambda w: (room(w), -w))


def design_run(lv, path, recipe):
    """Designs the level's run go by go: each stretch between stops times the beats in it for the
    run holding through, then the stop's wait is set, then the next stretch. Writes the beats'
    turns, waits and widths into the level's objects and answers the run."""
    course = motion.Course(path, [m for m, _ in lv.movers])
    movers = course.movers
    stops = []
    for j, n in enumerate(lv.stops):
        waited = lv.movers[n][0]
        before = max([m.zone[1] for m in movers if m.zone[0] < waited.zone[0]], default=0.0)
        sure = SURE * rest_spread(j)
        lo, hi = before + sure + 1.8, waited.zone[0] - sure
        assert lo <= hi + 0.3, f"level {lv.number}: no room to stop before '{waited.name}' ({lo:.1f} > {hi:.1f})"
        stops.append((movers.index(waited), (lo + hi) / 2.0))
    count = len(stops)
    margin = recipe.get("margin", MARGIN)
    run = DesignedRun()
    done = set()
    first_end = movers[stops[0][0]].zone[0] if count else course.goal
    clocked = [m for m in movers if m.zone[0] < first_end and not m.phase_free]
    if clocked:
        run.frames = [FIRST_PRESS + clocked_go(course, [], FIRST_PRESS, clocked, first_end)]
    for j in range(count + 1):
        rode = ride(course, run.frames)
        trace = as_trace(rode)
        end = movers[stops[j][0]].zone[0] if j < count else course.goal
        need = margin * SPREAD * math.sqrt(2 * j + 1)
        for m in movers:
            if m.zone[0] < end and m not in done:
                phase(m, trace, need)
                done.add(m)
        if j == count:
            break
        index, rest = stops[j]
        waited = movers[index]
        if waited.sizes is not None:
            place, _ = waited.sizes
            place(STOP_REACH)
        # Let go where the ball comes to rest at `rest`, and stand at least WAIT_FRAMES.
        release = next(f + 1 for f, (t, d, v, _, _) in enumerate(rode)
                       if f >= run.frames[-1] and rest_from(v, d) >= rest)
        braking = ride(course, run.frames + [release])
        still = next(f for f in range(release, len(braking)) if braking[f][2] == 0.0)
        press = still + WAIT_FRAMES
        # The wait lasts until the beats of the next stretch that keep the level's clock (glove rows,
        # strafers) meet the run between their blows; the beat waited for turns to suit. With
        # none such, until a ball that had rolled on (from level 3 on: one holding all the way)
        # would meet the beat at its most shut, while this one meets it at its most open.
        rolling = as_trace(ride(course, [0] if j == 0 else run.frames))
        after = as_trace(ride(course, run.frames + [release, press]))
        shifts = cyclic_shifts(waited)
        start, length = motion.longest_open(motion.open_shifts(waited, after, shifts), cyclic=True)
        centre = (start + (length - 1) / 2.0) * waited.period / PHASE_SAMPLES
        rolling_open = motion.open_shifts(waited, rolling, shifts)

        def shut(tau):
            i = int(round(tau / waited.period * PHASE_SAMPLES)) % PHASE_SAMPLES
            gap = next((g for g in range(PHASE_SAMPLES // 2 + 1)
                        if rolling_open[(i + g) % PHASE_SAMPLES] or rolling_open[(i - g) % PHASE_SAMPLES]),
                       PHASE_SAMPLES // 2)
            return gap * waited.period / PHASE_SAMPLES

        longer = range(motion.PERIOD_FRAMES)
        scores = [shut(centre - w * motion.FRAME) for w in longer]
        following = movers[stops[j + 1][0]].zone[0] if j + 1 < count else course.goal
        clocked = [m for m in movers if m not in done and m is not waited and m.zone[0] < following
                   and not m.phase_free]
        if clocked:
            w = clocked_go(course, run.frames + [release], press, clocked, following)
        else:
            w = next(w for w in longer if scores[w] >= 0.75 * max(scores))
        waited.tau = (centre - w * motion.FRAME) % waited.period
        done.add(waited)
        run.frames += [release, press + w]
        run.stops.append((waited, (press + w - still) * motion.FRAME))

    _, run.time, _, _ = course.play(run.frames)
    phases = [0] * len(movers)
    for j, (index, _) in enumerate(stops):
        for i in range(index, len(movers)):
            phases[i] = j + 1
    final = as_trace(ride(course, run.frames))
    for m, j in zip(movers, phases):
        early, late = frame_window(m, final)
        run.windows.append((m, j, early, late))
    # Into the scene: the turns the level starts at, the timers' waits, the strafers' widths.
    for m, target in lv.movers:
        if m.phase_free:
            target["rotation"] = [0, round(m.start_yaw(), 2), 0]
        elif m.kind == "gloves":
            for timer in target:
                timer["waitTime"] = round(m.wait, 4)
        else:
            target["radius"] = round(m.radius, 3)
    lv.course = course
    return run


# ----------------------------------------------------------------------------------------- dressing

THEMES = {
    "meadow": {"trees": ["RoundTree1", "RoundTree2", "RoundTree3", "Bush1", "Bush2", "Bush3"],
               "rocks": ["Rock1", "Bush2"], "density": 1.0, "water": 0.0},
    "pines": {"trees": ["PineTree1", "PineTree2", "PineTree3", "PineTree1"],
              "rocks": ["Rock1", "Rock2", "Rock3", "Bush1"], "density": 1.1, "water": 0.0},
    "lake": {"trees": ["RoundTree1", "RoundTree2", "PineTree2", "Bush1", "Bush3"],
             "rocks": ["Rock2", "Bush1"], "density": 0.8, "water": 0.45},
    "rocky": {"trees": ["PineTree2", "PineTree3", "Rock1", "Rock2", "Rock3"],
              "rocks": ["Rock1", "Rock2", "Rock3"], "density": 0.9, "water": 0.0},
    "festival": {"trees": ["RoundTree1", "RoundTree3", "PineTree1", "Bush2"],
                 "rocks": ["Bush1", "Bush3"], "density": 0.8, "water": 0.2},
}
TILE = 10.0


def dress(lv, path, theme):
    """Ground tiles under the course, and trees, rocks and bushes on both sides of it. No clouds:
    the camera looks down from above them, so they would hide the road."""
    t = THEMES[theme]
    rng = lv.rng
    size = TILE
    xs = [p[0] for p in path.samples[::50]]
    zs = [p[2] for p in path.samples[::50]]
    x0, x1 = min(xs) - 22, max(xs) + 22
    z0, z1 = -12.0, max(zs) + 45  # the camera sees well past the goal at the end
    water = []
    end, ahead = path.point(path.length), path.heading(path.length)
    end = (end[0], 0.0, end[2])
    ix0, ix1 = int(math.floor(x0 / size)), int(math.ceil(x1 / size))
    iz0, iz1 = int(math.floor(z0 / size)), int(math.ceil(z1 / size))
    for iz in range(iz0, iz1):
        for ix in range(ix0, ix1):
            centre = ((ix + 0.5) * size, 0.0, (iz + 0.5) * size)
            near = path.distance_to(centre)
            # Past the goal the camera keeps looking ahead: the ground goes on along the last heading.
            beyond = min(_len(_sub(centre, _add(end, _mul(ahead, k)))) for k in (0, 10, 20, 30, 40))
            if min(near, beyond) > size * 0.71 + 13:
                continue  # never in view
            kind = "GrassTile"
            # Ponds beside the road, never under it.
            by_goal = _len(_sub(centre, end)) < 16.0  # the stands need dry ground
            if t["water"] and near > size * 0.71 + 1.5 and not by_goal and rng.random() < t["water"]:
                kind = "WaterTile"
                water.append((centre, size / 2))
            lv.template(kind, centre, name=lv.name("Ground"))
    lv.keep_clear(path.point(path.length), 9.0)  # the goal and its stands

    def free(p, radius):
        if path.distance_to(p) < 3.2 + radius:
            return False
        if any(abs(p[0] - w[0]) < half + radius and abs(p[2] - w[2]) < half + radius for w, half in water):
            return False
        return all(_len(_sub(p, q)) >= r + radius for q, r in lv.keepout)

    # Rows of trees either side, a little irregular, denser near the road.
    s = 4.0
    while s < path.length + 20:
        for side in (-1, 1):
            for band, (lo, hi, chance) in enumerate(((3.8, 6.5, 0.7), (6.5, 11.0, 0.75), (11.0, 17.0, 0.5))):
                if rng.random() > chance * t["density"]:
                    continue
                off = side * rng.uniform(lo, hi)
                d = min(s + rng.uniform(-1.5, 1.5), path.length)
                p = path.beside(d, off)
                if s > path.length:
                    p = _add(p, (0.0, 0.0, s - path.length))
                kind = rng.choice(t["rocks"] if band == 0 and rng.random() < 0.4 else t["trees"])
                if not free(p, 0.9):
                    continue
                lv.template(kind, p, rng.uniform(0, 360), name=lv.name(kind.rstrip("123")))
                lv.keep_clear(p, 1.1)
        s += rng.uniform(3.0, 4.5)


# ----------------------------------------------------------------------------------------- levels

def build_level(number, recipe, timed=True):
    """The level's objects, its path and its designed run; without `timed`, only the path is
    meant to be used (the moving beats keep their first turns). A glove row or a column of
    strafers that the run meets with too little room is moved on along the road until the run
    meets it between blows (it keeps the level's clock, and only its place times it)."""
    nudges = {}
    for _ in range(12):
        lv, path, run = lay_out(number, recipe, timed, nudges)
        if not timed:
            break
        final = as_trace(ride(lv.course, run.frames))
        moved = False
        for m in lv.course.movers:
            # The first beat stays where the home screen shows it; the first press times it.
            if m.phase_free or lv.beat_of[m.name] == 0 or min(frame_window(m, final)) >= CLOCKED_ROOM:
                continue
            # The shift of its cycle that meets the run in the middle of its open window.
            shifts = cyclic_shifts(m)
            start, length = motion.longest_open(motion.open_shifts(m, final, shifts), cyclic=True)
            centre = (start + (length - 1) / 2.0) * m.period / PHASE_SAMPLES
            beat = lv.beat_of[m.name]
            # Within one period of road: a row further on meets the run as it would here.
            nudges[beat] = (nudges.get(beat, 0.0) + 12.0 * ((m.period - centre) % m.period)) % (12.0 * m.period)
            moved = True
            break
        if not moved:
            break
    lv.nudges = nudges
    if timed:
        won, _, hit, _ = lv.course.play(run.frames)
        assert won, f"level {number}: the designed run hits '{hit.name if hit else None}' at {run.time:.2f} s"
    return lv, path, run


CLOCKED_ROOM = 0.25  # seconds either way the run leaves a glove row or strafers, at least


def lay_out(number, recipe, timed, nudges):
    lv = Level(number)
    beats = [(b[0], b[1] if len(b) > 1 else {}, len(b) > 2 and b[2] == "tight") for b in recipe["beats"]]
    gap = recipe.get("gap", 8.0)
    # Lay the beats out in order along a path long enough for them; beats beside the road follow
    # the beat before them closely, and combos leave just the room to stop between them.
    lengths = [beat_length(kind, args) for kind, args, _ in beats]
    gaps = [0.0] + [gap * 0.35 if kind in SIDE_BEATS else (STOP_ROOM if tight else max(gap, STOP_ROOM))
                    for kind, _, tight in beats[1:]]
    stops = stop_beats(beats, recipe.get("stops", 0))
    for j, i in enumerate(stops):
        gaps[i] = max(gaps[i], stop_room(j))
    need = recipe.get("run_up", START_CLEAR) + sum(lengths) + sum(gaps) + sum(nudges.values()) + GOAL_CLEAR
    shape = list(recipe["shape"])
    shape_z = sum(p[1] for p in shape)
    if shape_z < need:
        shape.append(("straight", need - shape_z))
    shape.append(("straight", GOAL_CLEAR))
    anchors = lateral_profile(shape)
    if recipe.get("road") == "ChannelRoad":
        # The channel hangs below the path by its radius: a path one unit up puts the channel's
        # floor on the ground, under the ball. It sinks into the ground before the goal, which
        # stands on the ground where the path ends.
        end = anchors[-1][2]
        anchors = [(x, 0.0 if z > end - GOAL_CLEAR * 0.6 else CHANNEL_HEIGHT, z) for x, _, z in anchors]
    path = CoursePath(anchors)

    lv.add({"name": "Path", "components": [{"type": "PathScript", "bezierPath": {
        "closed": False, "anchors": [r3(a) for a in path.anchors]}}]})
    lv.add({"template": recipe.get("road", "Road"), "name": "Road"})

    # A path longer than the beats need widens every gap (and the run-up) in proportion; a
    # recipe's `run_up` stays as it is, to keep its first beat above the home screen's title.
    spare = max(0.0, path.length - need)
    if "run_up" in recipe:
        widen = 1.0 + spare / max(1.0, sum(gaps))
        s = recipe["run_up"]
    else:
        widen = 1.0 + spare / (START_CLEAR + sum(gaps))
        s = START_CLEAR * widen
    for i, (kind, args, _) in enumerate(beats):
        s += gaps[i] * widen + nudges.get(i, 0.0)
        before = len(lv.movers)
        if i in stops:
            lv.stops.append(len(lv.movers))
        s += BEATS[kind](lv, path, s, **args)
        for m, _ in lv.movers[before:]:
            lv.beat_of[m.name] = i
    assert s < path.length - GOAL_CLEAR + 0.5, f"level {number}: beats run into the goal ({s:.1f} of {path.length:.1f})"
    run = design_run(lv, path, recipe) if timed else None

    if recipe.get("bonus"):
        lv.add({"template": "BonusCoinsLine", "name": "Bonus Coins"})

    start = path.point(0.0)
    lv.add({"template": "MainCamera", "name": "Main Camera",
            "position": [round(start[0], 3), recipe.get("camera", 13.0), round(start[2] - CAMERA_BACK, 3)]})
    lv.add({"template": "UICamera", "name": "UI Camera"})
    lv.add({"template": "Lighting", "name": "Lighting"})
    dress(lv, path, recipe.get("theme", "meadow"))
    # Last, so that every frame the ball moves after the obstacles, as the level proof assumes.
    lv.add({"name": "Game Manager", "components": [dict(type="GameManagerScript", **GAME_MANAGER_TEMPLATES)]})
    return lv, path, run


def screen_fields():
    """GameManagerScript's field for each screen and the template it names, in the table's order
    (game/screens/screens.inc, which the game reads too)."""
    table = ROOT / "game" / "screens" / "screens.inc"
    rows = {}
    for number, line in enumerate(table.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("//"):
            continue
        row = re.fullmatch(r"SCREEN\((\w+), (\w+), (\w+)\)", line.strip())
        if not row or row[1] in rows:
            raise SystemExit(f"{table}:{number}: not a SCREEN(field, key, template) row of a field of its own: {line}")
        rows[row[1]] = row[3]
    return rows


SCREEN_FIELDS = screen_fields()
# The templates GameManagerScript builds each level from, by its field names, then its screens'.
GAME_MANAGER_TEMPLATES = {
    "playerBallTemplate": "PlayerBall",
    "playerBallFactoryTemplate": "PlayerBallFactory",
    "goalTemplate": "Goal",
    "shopPlatformTemplate": "ShopPlatform",
    "coinsRewardEffectTemplate": "CoinsRewardEffect",
    **SCREEN_FIELDS,
}
# The start-up scene's consent screen, by StartupManagerScript's field name.
STARTUP_TEMPLATES = {"gdprViewTemplate": SCREEN_FIELDS["gdprViewTemplate"]}


def scene_text(objects):
    """One object a line, so that a change to a level reads as a change to its objects."""
    lines = [json.dumps(o, separators=(", ", ": ")) for o in objects]
    return '{"format": 1, "objects": [\n  ' + ",\n  ".join(lines) + "\n]}\n"


def startup_scene():
    return [{"template": "UICamera", "name": "UI Camera"}, {"template": "Lighting", "name": "Lighting"},
            {"name": "Startup Manager", "components": [dict(type="StartupManagerScript", **STARTUP_TEMPLATES)]}]


def report(number, lv, run):
    """The run's figures and the share of jittered trials the model wins (slow: 100 plays)."""
    share, hits = motion.win_share(lv.course, run.times(), seed=number)
    holding = lv.course.play([0])
    room, phase = run.tightest()
    print(f"Level{number}Scene: {len(run.frames)} switches, wins in {run.time:.1f} s, {share * 100:.0f} % of "
          f"jittered trials; tightest {room:.2f} s after {phase} stops; holding "
          f"{'wins' if holding[0] else 'hits ' + holding[2].name if holding[2] else 'stops'}; "
          + ", ".join(f"{n} x{k}" for n, k in sorted(hits.items(), key=lambda h: -h[1])[:3]))
    for m, j, early, late in run.windows:
        print(f"    {m.name:14s} after {j} stops: {early:.2f} s early, {late:.2f} s late")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare with the committed files")
    parser.add_argument("--summary", action="store_true", help="print each level's length and beats")
    parser.add_argument("--report", nargs="*", type=int, metavar="LEVEL",
                        help="print the designed runs' figures, with the model's jittered trials (slow)")
    parser.add_argument("--path-points", action="store_true",
                        help="print where the generator's path of each level runs, every 2 units: the level "
                             "scene test compares it with the engine's path")
    args = parser.parse_args()

    from level_recipes import RECIPES as recipes  # noqa: E402 (the designs live beside this script)

    outputs = {SCENES / "StartupScene.json": scene_text(startup_scene())}
    for number in sorted(recipes):
        if args.report and number not in args.report:
            continue
        lv, path, run = build_level(number, recipes[number], timed=not args.path_points)
        if run:
            outputs[SCENES / f"Level{number}Scene.json"] = scene_text(lv.objects)
            outputs[RUNS / f"Level{number}Scene.txt"] = run.script(f"Level{number}Scene")
        if args.report is not None:
            report(number, lv, run)
        if args.path_points:
            for k in range(int(path.length // 2.0) + 1):
                p = path.point(2.0 * k)
                print(f"Level{number}Scene {2.0 * k:.1f} {p[0]:.4f} {p[1]:.4f} {p[2]:.4f}")
        if args.summary:
            kinds = [b[0] for b in recipes[number]["beats"]]
            print(f"Level{number}Scene: length {path.length:.1f}, {len(lv.objects)} objects, beats {' '.join(kinds)}")

    if args.path_points:
        return 0
    if args.report is not None:
        return 0
    RUNS.mkdir(parents=True, exist_ok=True)
    stale = []
    for target, text in outputs.items():
        if args.check:
            if not target.exists() or target.read_text() != text:
                stale.append(target.name)
        else:
            target.write_text(text)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run scripts/make_levels.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
