"""The thirty levels, as make_levels.py lays them out.

A recipe has how many times the player stops (`stops`) and how many spreads of a hand's timing
error every moving beat's window leaves either way (`margin`: the lower, the harder), the path's
shape (pieces along world z: straight, shift, s, wiggle), the road ("Road": a flat ribbon,
"ChannelRoad": a half-round channel), the scenery theme, the gap between beats, the camera's
height, whether it is a bonus level (a line of coins along the path), and the beats in the order
the ball meets them. Difficulty rises through each five levels and across the table: more stops,
more beats, smaller margins, more kinds together, longer courses, and combos that leave no
breathing room ("tight"); the bonus level that ends each five is kinder than the four before it.
The margins were found with the level proof's tool (`rolvex-level-proof --person`), aiming at a
difficulty (the share of a sloppier person's trials that lose) that rises from each five levels to
the next, the bonus level below its four.

Every level is proved fair for the proof's person in the tests; change a recipe, run
scripts/make_levels.py, then `rolvex-level-proof N --person --make-plan --write` for its plan.
"""


def tight(beat):
    return (beat[0], beat[1], "tight")


# Obstacles and characters that can touch the ball's line; all of them move.
def bar(size="RotatingBar", side=1, reverse=False, reach=None):
    args = {"size": size, "side": side}
    if reverse:
        args["reverse"] = True
    if reach is not None:
        args["reach"] = reach
    return ("bar", args)


# Glove rows, rings and strafers keep the level's clock (make_levels.py): a row's rhythm, a ring's
# radius and a strafer's jog follow from it.
def gloves(*sides, spacing=2.4):
    return ("gloves", {"sides": list(sides), "spacing": spacing})


def ring(runners=4, reverse=False, backward=False, offset=0.0, character="CharacterRunner"):
    args = {"runners": runners}
    if reverse:
        args["reverse"] = True
    if backward:
        args["backward"] = True
    if offset:
        args["offset"] = offset
    if character != "CharacterRunner":
        args["character"] = character
    return ("ring", args)


def strafe(count=1, sync=False, character="CharacterBruiser"):
    args = {"count": count}
    if sync:
        args["sync"] = True
    if character != "CharacterBruiser":
        args["character"] = character
    return ("strafe", args)


def carousel(radius=1.8, dancers=2, reverse=False):
    args = {"radius": radius, "dancers": dancers}
    if reverse:
        args["reverse"] = True
    return ("carousel", args)


# Still things beside the road.
def gate(kind="ObstacleCone"):
    return ("gate", {"kind": kind})


def fence(side=1, length=6.0, kind="ObstacleBarrier"):
    return ("fence", {"side": side, "length": length, "kind": kind})


def dancers(side=1, count=2):
    return ("dancers", {"side": side, "count": count})


def crowd(side=1, count=3):
    return ("crowd", {"side": side, "count": count})


CONE, BLOCK, SPIKES, BARRIER = "ObstacleCone", "ObstacleBlock", "ObstacleSpikes", "ObstacleBarrier"
SHORT, MID, LONG = "RotatingBarShort", "RotatingBar", "RotatingBarLong"

RECIPES = {
    # ---- Meadow: learning to roll, to stop, and to go again.
    1: dict(stops=0, margin=7.0, theme="meadow", gap=11.0, camera=18.5,
            shape=[("straight", 18), ("s", 40, 3.0), ("straight", 14), ("s", 36, -2.5)],
            beats=[gate(CONE), crowd(1, 3), gate(BLOCK), dancers(-1, 2), fence(1, 6, BARRIER), gate(CONE),
                   crowd(-1, 4)]),
    2: dict(stops=0, margin=2.0, theme="meadow", gap=11.0, camera=18.5,
            shape=[("straight", 20), ("s", 44, -3.5), ("straight", 40)],
            beats=[bar(SHORT, 1), gate(CONE), crowd(-1, 3), gate(BLOCK), bar(SHORT, -1, True),
                   fence(1, 6, BARRIER), dancers(-1, 2)]),
    3: dict(stops=1, margin=3.9, theme="meadow", gap=10.0, camera=18.5,
            shape=[("straight", 16), ("shift", 30, 6.0), ("straight", 20), ("shift", 30, -6.0), ("straight", 12)],
            beats=[bar(SHORT, 1), gate(CONE), gloves(1), crowd(1, 3), bar(MID, -1, True), gate(BLOCK),
                   bar(MID, 1)]),
    4: dict(stops=1, margin=3.0, theme="meadow", gap=10.0, camera=18.5,
            shape=[("straight", 14), ("s", 40, 4.0), ("s", 40, -4.0), ("straight", 10)],
            beats=[ring(2), gate(CONE), gloves(-1), crowd(-1, 3), bar(MID, 1, True), gloves(1, -1, spacing=3.0),
                   fence(1, 6, BARRIER), ring(2, reverse=True)]),
    5: dict(stops=1, margin=5.0, theme="meadow", gap=10.0, camera=19.0, bonus=True,
            shape=[("straight", 14), ("wiggle", 48, 2.5, 2), ("straight", 20), ("s", 40, 5.0)],
            beats=[bar(MID, -1, reach=0.45), crowd(1, 4), ring(2), gate(BLOCK), gloves(1, -1, spacing=2.8),
                   dancers(1, 2), bar(SHORT, 1, True), ring(2, reverse=True), crowd(-1, 4)]),
    6: dict(stops=1, margin=3.4, theme="meadow", gap=9.5, camera=19.0, run_up=12.0,
            shape=[("straight", 12), ("shift", 36, -8.0), ("straight", 24), ("shift", 36, 8.0), ("straight", 10)],
            beats=[strafe(1), gate(CONE), bar(MID, 1, True), gloves(-1, -1, spacing=2.6), crowd(1, 3),
                   strafe(2), fence(-1, 6, SPIKES), ring(2, reverse=True), bar(LONG, -1)]),

    # ---- Pine valley: the channel road, carousels, gloves in groups.
    7: dict(stops=2, margin=4.0, theme="pines", road="ChannelRoad", gap=9.5, camera=19.0,
            shape=[("straight", 14), ("s", 44, 4.0), ("straight", 16), ("s", 44, -4.0)],
            beats=[carousel(2.0, 2), dancers(1, 2), ring(2), gate(SPIKES), strafe(2), bar(MID, -1),
                   crowd(1, 4), gloves(1, -1, spacing=2.6), carousel(2.0, 2, reverse=True)]),
    8: dict(stops=2, margin=3.3, theme="pines", road="ChannelRoad", gap=9.0, camera=19.5,
            shape=[("straight", 12), ("wiggle", 60, 3.0, 2), ("straight", 30), ("shift", 30, 6.0)],
            beats=[bar(LONG, 1), gloves(-1, 1, spacing=2.4), gate(CONE), ring(2),
                   strafe(2, True), fence(1, 6, BARRIER), bar(MID, -1, True), tight(bar(MID, 1)),
                   carousel(2.0, 2), crowd(-1, 4)]),
    9: dict(stops=2, margin=2.8, theme="pines", road="ChannelRoad", gap=9.0, camera=19.5,
            shape=[("straight", 12), ("shift", 40, 9.0), ("straight", 20), ("s", 50, -6.0), ("straight", 20)],
            beats=[strafe(3, True), gate(BLOCK), ring(2, reverse=True), carousel(2.0, 2),
                   dancers(-1, 2), gloves(1, 1, spacing=2.2), bar(LONG, -1, True), crowd(1, 3),
                   strafe(2), ring(4)]),
    10: dict(stops=1, margin=5.5, theme="pines", road="ChannelRoad", gap=9.0, camera=19.5, bonus=True,
             shape=[("straight", 14), ("s", 50, 5.0), ("straight", 24), ("s", 50, -5.0), ("straight", 20)],
             beats=[ring(2), crowd(1, 5), bar(MID, 1), tight(bar(MID, -1, True)), gloves(-1, 1, spacing=2.4),
                    gate(SPIKES), carousel(2.0, 2), strafe(2, True), dancers(1, 2),
                    ring(2, reverse=True), bar(LONG, 1)]),
    11: dict(stops=2, margin=3.5, theme="pines", road="ChannelRoad", gap=8.5, camera=19.5,
             shape=[("straight", 12), ("wiggle", 56, 2.8, 2), ("shift", 40, -8.0), ("straight", 40)],
             beats=[bar(LONG, -1), gate(CONE), gloves(1, -1, spacing=2.4),
                    tight(ring(2, backward=True)), strafe(3), fence(-1, 6, SPIKES), carousel(2.0, 2, True),
                    bar(MID, 1, True), crowd(1, 4), ring(4), strafe(2, True)]),
    12: dict(stops=2, margin=2.9, theme="pines", road="ChannelRoad", gap=8.5, camera=19.5,
             shape=[("straight", 12), ("shift", 30, 7.0), ("shift", 30, -7.0), ("wiggle", 50, 2.5, 2),
                    ("straight", 40)],
             beats=[ring(4), gate(BLOCK), bar(LONG, 1, True), tight(gloves(-1, spacing=2.4)), strafe(2),
                    carousel(2.2, 2), dancers(-1, 3), bar(MID, -1), tight(bar(SHORT, 1, True)),
                    gloves(1, -1, spacing=2.2), crowd(-1, 4), ring(2, reverse=True)]),

    # ---- Lakeside: longer courses by the water, rings with followers.
    13: dict(stops=2, margin=3.1, theme="lake", gap=8.5, camera=19.5,
             shape=[("straight", 12), ("s", 60, 6.0), ("straight", 30), ("s", 60, -6.0), ("straight", 20)],
             beats=[strafe(3), gate(SPIKES), ring(2), bar(LONG, -1), tight(carousel(2.0, 2)),
                    crowd(1, 4), gloves(1, 1, spacing=2.2), bar(MID, 1, True), ring(4, reverse=True),
                    fence(-1, 6, BARRIER), strafe(3, True), bar(LONG, 1)]),
    14: dict(stops=3, margin=1.8, theme="lake", gap=8.0, camera=19.5,
             shape=[("straight", 12), ("wiggle", 60, 3.0, 3), ("straight", 20), ("shift", 40, 10.0),
                    ("straight", 40)],
             beats=[ring(4), gate(CONE), gloves(-1, 1, spacing=2.2), bar(MID, -1, True),
                    tight(bar(MID, 1)), strafe(3), dancers(1, 3), carousel(2.0, 2), gloves(1, spacing=2.0),
                    tight(ring(2, backward=True, reverse=True)), crowd(-1, 4), bar(LONG, -1),
                    strafe(2, True)]),
    15: dict(stops=2, margin=3.5, theme="lake", gap=8.5, camera=19.5, bonus=True,
             shape=[("straight", 14), ("s", 70, 7.0), ("straight", 24), ("wiggle", 60, 3.0, 2), ("straight", 30)],
             beats=[ring(2), crowd(1, 5), bar(LONG, 1), gloves(-1, 1, spacing=2.6), gate(BLOCK),
                    carousel(2.0, 2, True), strafe(3, True), dancers(-1, 3), bar(MID, -1),
                    tight(ring(2, reverse=True)), gloves(1, -1, spacing=2.4), crowd(-1, 5),
                    bar(LONG, 1, True)]),
    16: dict(stops=3, margin=1.8, theme="lake", gap=8.0, camera=20.0,
             shape=[("straight", 12), ("shift", 40, -9.0), ("straight", 20), ("shift", 40, 9.0), ("s", 60, 4.0),
                    ("straight", 30)],
             beats=[strafe(3), gate(SPIKES), bar(LONG, 1), tight(gloves(-1, -1, spacing=2.2)),
                    ring(4, reverse=True), carousel(2.2, 2), fence(1, 6, BARRIER), bar(MID, -1, True),
                    tight(strafe(2, True)), ring(2), crowd(1, 4), gloves(1, -1, 1, spacing=2.2),
                    bar(LONG, -1)]),
    17: dict(stops=4, margin=2.5, theme="lake", gap=7.5, camera=20.0,
             shape=[("straight", 12), ("wiggle", 80, 3.0, 3), ("straight", 20), ("s", 60, -6.0), ("straight", 30)],
             beats=[ring(4), gate(CONE), gloves(1, -1, 1, spacing=2.2), bar(LONG, -1, True),
                    tight(bar(LONG, 1)), strafe(3), dancers(-1, 3), carousel(2.0, 2, True),
                    tight(ring(2, backward=True)), bar(MID, 1), gloves(-1, 1, spacing=2.4), crowd(1, 4),
                    strafe(4, True), bar(MID, -1, True)]),
    18: dict(stops=3, margin=2.6, theme="lake", gap=7.5, camera=20.0,
             shape=[("straight", 12), ("shift", 36, 8.0), ("wiggle", 60, 2.5, 2), ("shift", 36, -8.0),
                    ("straight", 60)],
             beats=[gloves(-1, 1, -1, spacing=2.0), gate(BLOCK), ring(4), bar(LONG, 1),
                    tight(strafe(3)), carousel(2.2, 2, True), fence(-1, 6, SPIKES), bar(MID, -1),
                    tight(bar(MID, 1, True)), tight(gloves(-1, spacing=2.0)), ring(4, reverse=True),
                    crowd(1, 4), strafe(3, True), bar(LONG, -1, True)]),

    # ---- Rocky pass: tight combos, the channel road again.
    19: dict(stops=3, margin=2.5, theme="rocky", road="ChannelRoad", gap=7.0, camera=20.0,
             shape=[("straight", 12), ("s", 50, 5.0), ("s", 50, -5.0), ("straight", 20), ("wiggle", 60, 3.0, 2),
                    ("straight", 40)],
             beats=[strafe(3, True), gate(SPIKES), bar(LONG, -1), tight(ring(4)),
                    gloves(1, -1, 1, spacing=2.0), carousel(2.0, 2), dancers(1, 3), bar(MID, 1, True),
                    tight(bar(LONG, -1)), strafe(4), ring(4, reverse=True), crowd(-1, 4),
                    gloves(-1, 1, -1, spacing=2.2), bar(LONG, 1, True)]),
    20: dict(stops=2, margin=5.5, theme="rocky", road="ChannelRoad", gap=7.5, camera=20.0, bonus=True,
             shape=[("straight", 14), ("wiggle", 80, 3.5, 3), ("straight", 30), ("s", 70, 6.0), ("straight", 30)],
             beats=[ring(4), crowd(1, 5), gloves(-1, 1, -1, spacing=2.2), bar(LONG, 1),
                    tight(carousel(2.0, 2)), gate(BLOCK), strafe(3, True), bar(MID, -1, True),
                    tight(ring(2, backward=True)), dancers(-1, 3), bar(LONG, -1), gloves(1, 1, spacing=2.0),
                    strafe(3), crowd(-1, 5), ring(4, reverse=True)]),
    21: dict(stops=3, margin=1.8, theme="rocky", road="ChannelRoad", gap=7.0, camera=20.0,
             shape=[("straight", 12), ("shift", 40, 10.0), ("wiggle", 60, 2.5, 2), ("shift", 40, -10.0),
                    ("straight", 60)],
             beats=[gloves(1, -1, 1, spacing=2.0), gate(CONE), bar(LONG, -1, True),
                    tight(bar(LONG, 1)), ring(4), strafe(4, True), carousel(2.2, 2, True),
                    fence(1, 6, SPIKES), tight(gloves(-1, -1, spacing=2.0)), bar(MID, 1), tight(ring(4)),
                    crowd(-1, 4), strafe(3), bar(LONG, -1)]),
    22: dict(stops=3, margin=2.0, theme="rocky", road="ChannelRoad", gap=7.0, camera=20.5,
             shape=[("straight", 12), ("wiggle", 90, 3.0, 3), ("straight", 24), ("s", 60, -7.0), ("straight", 40)],
             beats=[strafe(3), gate(BLOCK), ring(4), bar(LONG, 1, True), tight(gloves(-1, 1, spacing=2.0)),
                    carousel(2.0, 2), dancers(1, 3), tight(bar(MID, -1)), ring(2, reverse=True),
                    gloves(1, -1, 1, spacing=2.0), bar(LONG, -1), tight(strafe(3, True)),
                    crowd(1, 4), ring(4, backward=True), bar(MID, 1, True)]),
    23: dict(stops=4, margin=2.7, theme="rocky", road="ChannelRoad", gap=6.5, camera=20.5,
             shape=[("straight", 12), ("shift", 30, -8.0), ("shift", 30, 8.0), ("wiggle", 80, 3.0, 3),
                    ("straight", 60)],
             beats=[ring(4), gate(SPIKES), bar(LONG, -1), tight(bar(LONG, 1, True)),
                    gloves(1, -1, 1, spacing=2.0), strafe(4), carousel(2.2, 2),
                    tight(ring(2, reverse=True)), dancers(-1, 3), bar(MID, 1), tight(gloves(-1, spacing=2.0)),
                    strafe(3, True), crowd(1, 4), bar(LONG, -1, True), tight(ring(4))]),
    24: dict(stops=4, margin=1.6, theme="rocky", road="ChannelRoad", gap=6.5, camera=20.5,
             shape=[("straight", 12), ("s", 60, 6.0), ("wiggle", 70, 2.5, 3), ("s", 60, -6.0), ("straight", 40)],
             beats=[gloves(-1, 1, -1, spacing=2.0), tight(bar(LONG, 1)), gate(BLOCK),
                    ring(4, reverse=True), strafe(4, True), carousel(2.2, 2, True), fence(-1, 6, BARRIER),
                    bar(MID, -1), tight(bar(MID, 1, True)), tight(strafe(2)), ring(2),
                    gloves(1, -1, 1, spacing=2.0), crowd(-1, 4), bar(LONG, -1, True),
                    tight(ring(4, backward=True))]),

    # ---- Festival: everything at once, crowds along the road.
    25: dict(stops=3, margin=5.0, theme="festival", gap=7.0, camera=20.5, bonus=True,
             shape=[("straight", 14), ("wiggle", 90, 3.5, 3), ("straight", 30), ("s", 80, 7.0), ("straight", 40)],
             beats=[ring(4), crowd(1, 6), bar(LONG, -1, True), tight(gloves(1, -1, spacing=2.2)),
                    carousel(2.2, 2), crowd(-1, 5), strafe(3, True), gate(SPIKES), bar(LONG, 1),
                    tight(ring(4, reverse=True)), dancers(1, 4), gloves(-1, 1, -1, spacing=2.0),
                    bar(MID, -1), tight(strafe(3)), crowd(1, 5), ring(4)]),
    26: dict(stops=4, margin=2.0, theme="festival", gap=6.5, camera=20.5,
             shape=[("straight", 12), ("shift", 40, 10.0), ("wiggle", 80, 3.0, 3), ("shift", 40, -10.0),
                    ("straight", 50)],
             beats=[strafe(4, True), crowd(-1, 5), bar(LONG, 1), tight(bar(LONG, -1, True)),
                    ring(4), gloves(1, -1, 1, spacing=2.0), carousel(2.2, 2), dancers(-1, 4),
                    tight(ring(4, backward=True, reverse=True)), bar(MID, 1), tight(strafe(3)),
                    gate(BLOCK), bar(LONG, -1), tight(gloves(1, spacing=2.0)), crowd(1, 5), ring(4)]),
    27: dict(stops=4, margin=1.8, theme="festival", gap=6.0, camera=20.5,
             shape=[("straight", 12), ("s", 60, -7.0), ("wiggle", 90, 3.0, 3), ("s", 60, 7.0), ("straight", 50)],
             beats=[gloves(1, -1, 1, spacing=2.0), tight(ring(4)), crowd(1, 5),
                    bar(LONG, -1), tight(carousel(2.2, 2, True)), strafe(4), fence(1, 6, SPIKES),
                    bar(LONG, 1, True), tight(bar(MID, -1)), ring(4, reverse=True), dancers(-1, 4),
                    gloves(-1, 1, -1, spacing=2.0), tight(strafe(3, True)), bar(LONG, 1),
                    crowd(-1, 5), ring(4, backward=True), tight(bar(MID, -1, True))]),
    28: dict(stops=4, margin=1.6, theme="festival", road="ChannelRoad", gap=6.0, camera=20.5,
             shape=[("straight", 12), ("wiggle", 100, 3.0, 4), ("shift", 40, 8.0), ("s", 60, -6.0),
                    ("straight", 50)],
             beats=[ring(4), gate(SPIKES), strafe(4, True), tight(bar(LONG, 1)),
                    gloves(-1, 1, -1, spacing=2.0), carousel(2.2, 2), tight(strafe(3)),
                    crowd(1, 5), bar(LONG, -1, True), tight(bar(LONG, 1)),
                    ring(2, reverse=True), dancers(1, 4), gloves(1, -1, spacing=2.0),
                    tight(ring(4, backward=True)), bar(MID, -1), strafe(3, True), crowd(-1, 5),
                    bar(LONG, 1, True)]),
    29: dict(stops=4, margin=1.8, theme="festival", gap=5.5, camera=20.5,
             shape=[("straight", 12), ("shift", 30, -9.0), ("wiggle", 100, 3.0, 4), ("shift", 30, 9.0),
                    ("s", 60, 5.0), ("straight", 40)],
             beats=[ring(4), tight(gloves(1, -1, 1, spacing=2.0)), gate(BLOCK),
                    bar(LONG, -1), tight(bar(LONG, 1, True)), strafe(4), carousel(2.2, 2, True),
                    crowd(-1, 5), tight(ring(2, reverse=True)), bar(MID, 1), tight(strafe(3, True)),
                    gloves(-1, 1, -1, spacing=2.0), fence(1, 6, SPIKES), ring(4, backward=True),
                    tight(bar(LONG, -1)), dancers(1, 4), bar(LONG, 1, True)]),
    30: dict(stops=3, margin=4.5, theme="festival", road="ChannelRoad", gap=6.0, camera=20.5, bonus=True,
             shape=[("straight", 14), ("wiggle", 100, 3.5, 4), ("s", 70, -7.0), ("shift", 40, 8.0),
                    ("straight", 60)],
             beats=[ring(4), crowd(1, 6), gloves(-1, 1, -1, spacing=2.0),
                    tight(bar(LONG, 1)), carousel(2.2, 2), crowd(-1, 6), strafe(4, True),
                    tight(ring(2, reverse=True)), bar(LONG, -1, True), tight(bar(MID, 1)),
                    dancers(-1, 4), gate(SPIKES), ring(4, backward=True), tight(carousel(2.0, 2, True)),
                    bar(LONG, -1), crowd(1, 6), bar(LONG, 1, True)]),
}
