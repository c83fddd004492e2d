"""The sample campaign: per mode and (episode, level) counted from 1, the map, the starting budget, the waves
and a reference build plan [(from wave, spot, tower id)] that the model plays to check the level."""
import math

from design_levels import MAPS, Wave, group

G, WOLF, WYV, ORC, SHAMAN, MONK, TROLL, GHOST, VEIL, DRAGON = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
BROOD, DRUM, KEG, NECRO, SABO, HEX, ICE, STONE, SALA, WARLORD = 12, 13, 14, 15, 16, 17, 18, 19, 20, 21
DREAD, PLAGUE, STORM = 36, 37, 38
DART, DART2, DART3, VENOM, FALCON = 10000, 10001, 10002, 10100, 10200
CAN, CAN2, CAN3, QUAKE, ANCHOR = 20000, 20001, 20002, 20100, 20200
FIRE, FIRE2, FIRE3, PYRE, BREATH = 30000, 30001, 30002, 30100, 30200
GOLD, GOLD2, GOLD3, BANNER, OBELISK = 40000, 40001, 40002, 40100, 40200


def W(spawn, *groups, timeout=4, award=20, linked=None):
    entries = []
    for g in groups:
        entries += g
    return Wave(spawn, entries, timeout=timeout, award=award, linked=linked)


NORMAL = {}
HARDCORE = {}

# ----------------------------------------------------------------------------------------- episode 1

NORMAL[(1, 1)] = dict(map=1, budget=220, waves=[
    W(1, group(G, 6, 2.5), timeout=6, award=15),
    W(1, group(G, 9, 1.8, "mid/left/right"), award=15),
    W(1, group(WOLF, 7, 1.6, "left/right")),
    W(1, group(G, 10, 1.4, "mid/left/right"), group(WOLF, 4, 1.5, "mid", start=8)),
    W(1, group(G, 8, 1.0, "left/right"), group(G, 4, 2.0, "mid", start=6, upgrade=2), award=25),
    W(1, group(WOLF, 12, 1.0, "left/mid/right"), award=25),
    W(1, group(G, 14, 0.9, "left/mid/right"), group(WOLF, 6, 1.2, "mid", start=10), award=30),
    W(1, group(G, 10, 1.5, "left/right", upgrade=2), group(WOLF, 8, 1.0, "mid", start=5, upgrade=2), award=40),
], plan=[(0, 5, DART), (0, 2, DART), (1, 3, CAN), (2, 5, DART2), (3, 7, DART), (3, 2, DART2), (4, 3, CAN2),
         (4, 0, DART), (5, 5, DART3), (5, 7, DART2), (6, 4, CAN), (6, 2, DART3), (7, 3, CAN3)])

NORMAL[(1, 2)] = dict(map=2, budget=250, waves=[
    W(1, group(G, 8, 1.8, "left/right"), timeout=6, award=15),
    W(4, group(G, 8, 1.8, "left/right"), award=15),
    W(1, group(WOLF, 6, 1.4, "mid"), linked=None),
    W(4, group(WOLF, 6, 1.4, "mid"), linked=2, award=15),
    W(1, group(ORC, 3, 3.0), group(G, 8, 1.2, "left/right", start=2), award=25),
    W(4, group(SALA, 3, 2.5, "mid/left"), award=25),
    W(1, group(G, 8, 1.2, "left/mid/right", upgrade=2), award=25),
    W(4, group(ORC, 3, 2.5), group(SALA, 3, 2.0, "left", start=4), linked=6, award=25),
    W(1, group(WOLF, 12, 0.8, "left/mid/right"), group(ORC, 3, 3.0, "mid", start=6), award=30),
    W(4, group(G, 14, 0.8, "left/mid/right", upgrade=2), group(SALA, 5, 1.5, "mid", start=4), award=30),
    W(1, group(ORC, 5, 2.0, "left/right"), group(WOLF, 8, 0.9, "mid", start=3, upgrade=2), award=40),
    W(4, group(ORC, 4, 2.0, "left/right"), group(SALA, 4, 1.5, "mid", start=3), linked=10, award=40),
], plan=[(0, 4, DART), (0, 5, DART), (1, 7, CAN), (2, 6, FIRE), (3, 8, FIRE), (3, 4, DART2), (4, 5, DART2),
         (4, 7, CAN2), (5, 6, FIRE2), (6, 9, CAN), (6, 8, FIRE2), (7, 4, DART3), (7, 5, DART3), (8, 7, CAN3),
         (8, 10, DART), (9, 6, FIRE3), (9, 9, CAN2), (10, 8, FIRE3)])

NORMAL[(1, 3)] = dict(map=3, budget=300, waves=[
    W(1, group(G, 10, 1.5, "left/right"), timeout=6, award=15),
    W(1, group(WOLF, 8, 1.2, "mid/left"), group(G, 6, 1.5, "right", start=4), award=15),
    W(1, group(WYV, 4, 3.0), award=20),
    W(1, group(ORC, 4, 2.5), group(MONK, 2, 4.0, "mid", start=1), award=25),
    W(1, group(G, 12, 0.9, "left/mid/right", upgrade=2), group(SALA, 4, 2.0, "mid", start=5), award=25),
    W(1, group(WYV, 6, 2.0, "left/right"), group(WOLF, 8, 1.0, "mid", start=2), award=25),
    W(1, group(ORC, 6, 2.0, "left/right"), group(MONK, 3, 3.0, "mid", start=2), award=30),
    W(1, group(WOLF, 14, 0.7, "left/mid/right", upgrade=2), group(WYV, 4, 2.0, "mid", start=4), award=30),
    W(1, group(ORC, 5, 2.0, "mid", upgrade=2), group(MONK, 3, 3.0, "left", start=3), group(SALA, 5, 1.5, "right", start=6), award=35),
    W(1, group(WYV, 10, 1.3, "left/mid/right"), group(G, 16, 0.7, "left/mid/right", start=3, upgrade=2), award=50),
], plan=[(0, 6, DART), (0, 1, DART), (0, 8, CAN), (1, 13, GOLD), (1, 9, FIRE), (1, 3, DART), (2, 6, DART2),
         (2, 4, CAN), (2, 1, DART2), (3, 9, FIRE2), (3, 3, DART2), (3, 8, CAN2), (4, 13, GOLD2), (4, 10, FIRE),
         (4, 6, DART3), (5, 0, DART), (5, 4, CAN2), (5, 1, DART3), (6, 3, DART3), (6, 10, FIRE2), (6, 11, DART),
         (7, 13, GOLD3), (7, 8, CAN3), (7, 1, VENOM), (8, 9, FIRE3), (8, 11, DART2), (8, 4, CAN3)])

NORMAL[(1, 4)] = dict(map=4, budget=900, waves=[
    W(1, group(G, 8, 1.6, "left/right"), timeout=6, award=15),
    W(4, group(WOLF, 6, 1.5, "mid"), linked=0, award=15),
    W(1, group(SHAMAN, 1, 6.0), group(G, 8, 1.2, "left/right", start=2), award=25),
    W(4, group(TROLL, 2, 5.0), group(WOLF, 6, 1.2, "left/right", start=2), award=25),
    W(1, group(DRUM, 1, 6.0), group(G, 10, 0.9, "left/mid/right", start=1, upgrade=2), award=25),
    W(4, group(WYV, 6, 2.0, "left/right"), group(MONK, 2, 3.0, "mid", start=2), linked=4, award=25),
    W(1, group(ORC, 6, 2.0, "left/right"), group(SHAMAN, 2, 5.0, "mid", start=3), award=30),
    W(4, group(TROLL, 3, 4.0), group(SALA, 5, 1.5, "left/right", start=2), award=30),
    W(1, group(DRUM, 3, 4.0), group(WOLF, 14, 0.6, "left/mid/right", start=1, upgrade=2), award=35),
    W(4, group(ORC, 6, 1.8, "mid", upgrade=2), group(MONK, 3, 3.0, "left", start=2), linked=8, award=35),
    W(1, group(TROLL, 4, 3.0, "left/right"), group(WYV, 8, 1.5, "mid", start=2), group(SHAMAN, 2, 6.0, "mid", start=5), award=50),
], plan=[(0, 7, DART), (0, 11, DART), (0, 8, CAN), (1, 2, DART), (1, 12, GOLD), (1, 10, DART), (2, 7, DART2),
         (2, 9, FIRE), (2, 11, DART2), (3, 8, CAN2), (3, 12, GOLD2), (3, 5, DART), (4, 10, DART2), (4, 2, DART2),
         (4, 9, FIRE2), (5, 7, DART3), (5, 11, DART3), (5, 12, GOLD3), (6, 8, CAN3), (6, 1, CAN), (6, 6, FIRE),
         (7, 9, FIRE3), (7, 10, DART3), (7, 5, DART2), (8, 7, VENOM), (8, 6, FIRE2), (9, 1, CAN2), (9, 11, FALCON)])

# ----------------------------------------------------------------------------------------- episode 2

NORMAL[(2, 1)] = dict(map=5, budget=1100, waves=[
    W(1, group(G, 10, 1.4, "left/right"), timeout=6, award=20),
    W(4, group(WOLF, 8, 1.2, "left/mid/right"), linked=0, award=20),
    W(10, group(GHOST, 5, 2.0, "mid"), award=25),
    W(1, group(BROOD, 2, 5.0), group(G, 8, 1.0, "left/right", start=2, upgrade=2), award=25),
    W(4, group(ICE, 3, 4.0), group(VEIL, 1, 1.0, "mid", start=3), group(GHOST, 4, 1.5, "left", start=4), award=30),
    W(10, group(WYV, 8, 1.5, "left/right"), linked=4, award=25),
    W(1, group(ORC, 6, 1.8, "left/right", upgrade=2), group(MONK, 3, 3.0, "mid", start=3), award=30),
    W(4, group(BROOD, 3, 4.0), group(DRUM, 2, 5.0, "mid", start=2), group(WOLF, 10, 0.7, "left/right", start=3, upgrade=2), award=35),
    W(10, group(GHOST, 8, 1.2, "left/mid/right"), group(VEIL, 2, 4.0, "mid", start=2), award=35),
    W(1, group(ICE, 4, 3.0, "left/right"), group(TROLL, 3, 4.0, "mid", start=2), award=40),
    W(4, group(ICE, 4, 3.0, "left/right"), group(BROOD, 3, 4.0, "mid", start=2), linked=9, award=40),
    W(10, group(WYV, 12, 1.0, "left/mid/right"), group(GHOST, 8, 1.0, "mid", start=4), award=50),
], plan=[(0, 10, DART), (0, 12, DART), (0, 7, CAN), (1, 13, GOLD), (1, 11, FIRE), (1, 5, CAN), (2, 10, DART2),
         (2, 12, DART2), (2, 9, DART), (3, 13, GOLD2), (3, 7, CAN2), (3, 11, FIRE2), (4, 10, DART3), (4, 12, DART3),
         (5, 13, GOLD3), (5, 5, CAN2), (5, 4, DART), (6, 9, DART2), (6, 11, FIRE3), (7, 10, FALCON), (7, 7, CAN3),
         (8, 4, DART2), (8, 8, BANNER), (9, 12, VENOM), (9, 5, CAN3), (10, 9, DART3)])

NORMAL[(2, 2)] = dict(map=6, budget=380, waves=[
    W(1, group(G, 12, 1.0, "left/mid/right"), timeout=6, award=20),
    W(1, group(KEG, 6, 1.5, "mid"), group(WOLF, 8, 1.0, "left/right", start=1), award=20),
    W(1, group(NECRO, 2, 5.0), group(G, 10, 0.9, "left/right", start=1), award=25),
    W(1, group(SABO, 3, 3.0), group(ORC, 4, 2.0, "mid", start=2), award=25),
    W(1, group(HEX, 3, 3.0), group(WYV, 6, 1.5, "left/right", start=2), award=30),
    W(1, group(SALA, 6, 1.2, "left/right"), group(NECRO, 2, 4.0, "mid", start=3), group(KEG, 4, 1.5, "mid", start=5), award=30),
    W(1, group(GHOST, 6, 1.2, "mid"), group(BROOD, 2, 5.0, "left", start=2), award=30),
    W(1, group(TROLL, 4, 3.0, "left/right"), group(SABO, 3, 3.0, "mid", start=3), award=35),
    W(1, group(ORC, 8, 1.5, "left/right", upgrade=2), group(HEX, 3, 3.0, "mid", start=3), award=35),
    W(1, group(ICE, 5, 2.5, "left/right"), group(NECRO, 3, 3.0, "mid", start=2), award=40),
    W(1, group(WYV, 10, 1.0, "left/mid/right"), group(DRUM, 3, 3.0, "mid", start=2), group(WOLF, 12, 0.6, "left/right", start=3, upgrade=2), award=45),
    W(1, group(TROLL, 5, 2.5, "left/right"), group(SABO, 3, 3.0, "mid", start=2), group(BROOD, 3, 4.0, "mid", start=4), award=60),
], plan=[(0, 4, DART), (0, 1, DART), (0, 8, CAN), (1, 13, GOLD), (1, 5, FIRE), (1, 9, DART), (2, 4, DART2),
         (2, 1, DART2), (2, 10, CAN), (3, 13, GOLD2), (3, 8, CAN2), (3, 5, FIRE2), (4, 9, DART2), (4, 7, DART),
         (5, 13, GOLD3), (5, 4, DART3), (5, 1, DART3), (6, 10, CAN2), (6, 2, FIRE), (7, 8, CAN3), (7, 5, FIRE3),
         (8, 7, BANNER), (8, 9, DART3), (9, 4, FALCON), (9, 10, CAN3), (10, 2, FIRE2), (10, 11, DART)])

NORMAL[(2, 3)] = dict(map=7, budget=900, waves=[
    W(1, group(G, 14, 0.9, "left/mid/right", upgrade=2), timeout=6, award=20),
    W(1, group(STONE, 3, 4.0), group(WOLF, 10, 0.9, "left/right", start=1, upgrade=2), award=25),
    W(1, group(ORC, 6, 1.8, "left/right", upgrade=2), group(MONK, 2, 3.0, "mid", start=3), award=25),
    W(1, group(WYV, 8, 1.3, "left/mid/right"), group(GHOST, 6, 1.2, "mid", start=2), award=30),
    W(1, group(STONE, 4, 3.0, "left/right"), group(NECRO, 2, 4.0, "mid", start=3), award=30),
    W(1, group(DRAGON, 1, 1.0)), 
    W(1, group(TROLL, 4, 3.0, "left/right"), group(SHAMAN, 3, 3.0, "mid", start=2), award=35),
    W(1, group(ICE, 5, 2.0, "left/right"), group(HEX, 3, 3.0, "mid", start=2), group(SALA, 6, 1.0, "mid", start=4), award=35),
    W(1, group(BROOD, 4, 3.0, "left/right"), group(DRUM, 3, 3.0, "mid", start=2), award=40),
    W(1, group(STONE, 5, 2.5, "left/right"), group(SABO, 3, 3.0, "mid", start=3), group(VEIL, 2, 4.0, "mid", start=4), award=40),
    W(1, group(WYV, 14, 0.8, "left/mid/right"), group(ORC, 8, 1.2, "left/right", start=3, upgrade=2), award=45),
    W(1, group(DRAGON, 2, 8.0), group(TROLL, 4, 3.0, "left/right", start=3), award=80),
], plan=[(0, 10, DART), (0, 1, CAN), (0, 8, DART), (1, 14, GOLD), (1, 2, FIRE), (1, 9, DART), (2, 10, DART2),
         (2, 1, CAN2), (2, 8, DART2), (3, 14, GOLD2), (3, 2, FIRE2), (3, 0, DART), (4, 10, DART3), (4, 9, DART2),
         (5, 14, GOLD3), (5, 1, CAN3), (5, 8, DART3), (6, 6, FIRE), (6, 3, CAN), (7, 2, FIRE3), (7, 9, DART3),
         (8, 10, FALCON), (8, 11, BANNER), (9, 3, CAN2), (9, 6, FIRE2), (10, 8, VENOM), (10, 0, DART2)])

NORMAL[(2, 4)] = dict(map=8, budget=1100, waves=[
    W(1, group(G, 10, 1.2, "left/right"), timeout=6, award=20),
    W(6, group(WOLF, 8, 1.2, "left/right"), linked=0, award=20),
    W(1, group(ORC, 4, 2.2, "mid"), group(MONK, 1, 4.0, "mid", start=2), award=25),
    W(6, group(WYV, 6, 1.6, "left/right"), group(GHOST, 3, 1.5, "mid", start=3), linked=2, award=25),
    W(1, group(SHAMAN, 2, 4.0), group(KEG, 6, 1.2, "left/right", start=1), award=30),
    W(6, group(ICE, 4, 2.5), group(HEX, 2, 4.0, "mid", start=2), linked=4, award=30),
    W(1, group(STONE, 3, 3.0, "left/right"), group(NECRO, 2, 4.0, "mid", start=2), award=35),
    W(6, group(BROOD, 3, 3.0, "left/right"), group(SABO, 2, 4.0, "mid", start=2), linked=6, award=35),
    W(1, group(WARLORD, 1, 1.0), group(ORC, 6, 1.5, "left/right", start=2), award=60),
    W(6, group(DRAGON, 1, 1.0), group(WYV, 6, 1.4, "left/right", start=3), linked=8, award=60),
    W(1, group(TROLL, 3, 3.0, "left/right"), group(DRUM, 1, 3.0, "mid", start=2), group(SALA, 3, 1.5, "mid", start=4), award=45),
    W(6, group(ICE, 3, 2.5, "left/right"), group(VEIL, 1, 4.0, "mid", start=2), group(GHOST, 4, 1.2, "mid", start=3), linked=10, award=45),
    W(1, group(WARLORD, 2, 8.0), group(STONE, 4, 3.0, "left/right", start=3), award=80),
    W(6, group(DRAGON, 2, 8.0), group(BROOD, 4, 3.0, "left/right", start=3), linked=12, award=80),
], plan=[(0, 12, DART), (0, 5, DART), (0, 11, CAN), (0, 13, GOLD), (0, 1, DART), (1, 7, CAN), (2, 12, DART2),
         (2, 13, GOLD2), (2, 5, DART2), (2, 9, FIRE), (3, 11, CAN2), (3, 14, FIRE), (4, 1, DART2), (4, 7, CAN2),
         (5, 13, GOLD3), (5, 12, DART3), (5, 5, DART3), (6, 9, FIRE2), (6, 14, FIRE2), (7, 11, CAN3), (7, 0, DART),
         (8, 12, FALCON), (8, 6, DART), (9, 5, VENOM), (9, 9, FIRE3), (10, 4, BANNER), (10, 8, CAN), (11, 7, CAN3),
         (11, 1, DART3), (12, 14, FIRE3), (12, 6, DART2)])

# ------------------------------------------------------------------------------------------- hardcore
# One life, nothing bought applies, every tower is open. Each hardcore level is its normal map with waves
# of veterans and the three hardcore units mixed in, and a larger budget.


LINES = {DART: [DART, DART2, DART3, FALCON], CAN: [CAN, CAN2, CAN3], FIRE: [FIRE, FIRE2, FIRE3, PYRE],
         GOLD: [GOLD, GOLD2, GOLD3]}


def build_out(level):
    """After its own steps the hardcore player fills every free spot that is not sold for gems (darts where
    flyers pass, fire and cannons by turns elsewhere) and then raises every tower a level at a time."""
    m = MAPS[level["map"]]
    plan = list(level["plan"])
    towers = {}
    for _, spot, tower in plan:
        towers[spot] = tower
    roads = [m.polyline(s) for s in m.spawns]
    skies = [[m.points[s], m.points[m.goal]] for s in m.spawns]

    def cover(lines, x, y, r):
        return sum(1 for line in lines for a, b in zip(line, line[1:])
                   for i in range(8) if math.dist((a[0] + (b[0] - a[0]) * i / 8, a[1] + (b[1] - a[1]) * i / 8), (x, y)) < r)

    units = {uid for w in level["waves"] for uid, _, _, _ in w.entries}
    fliers = bool(units & {WYV, DRAGON, STORM})
    fire_only = SALA in units
    free = [i for i, (x, y, p) in enumerate(m.spots) if i not in towers and p["cost_real"] == 0 and p["income_mult"] == 1]
    free.sort(key=lambda i: -cover(roads, m.spots[i][0], m.spots[i][1], 130))
    count = {DART: 0, FIRE: 0, CAN: 0}
    for tower in towers.values():
        for base, line in LINES.items():
            if tower in line and base in count:
                count[base] += 1
    for i in free:
        x, y, _ = m.spots[i]
        if fliers and count[DART] < 4 and cover(skies, x, y, 150) > 0:
            tower = DART
        elif fire_only and count[FIRE] < 3:
            tower = FIRE
        else:
            tower = CAN if count[CAN] <= count[FIRE] else FIRE
        count[tower] += 1
        plan.append((0, i, tower))
        towers[i] = tower
    for _ in range(3):
        for spot, tower in sorted(towers.items()):
            line = next((l for l in LINES.values() if tower in l), [tower])
            if line.index(tower) + 1 < len(line):
                towers[spot] = line[line.index(tower) + 1]
                plan.append((0, spot, towers[spot]))
    return plan


def harden(level, budget, swaps, extra=()):
    """The normal level with a larger budget, the units of swaps replaced in its second half, and more waves."""
    waves = []
    half = len(level["waves"]) // 2
    for i, w in enumerate(level["waves"]):
        table = swaps if i >= half else {}
        entries = [(table.get(uid, (uid, up))[0], table.get(uid, (uid, up))[1], x, y) for uid, up, x, y in w.entries]
        waves.append(Wave(w.spawn, entries, timeout=w.timeout, award=w.award, linked=w.linked))
    waves += list(extra)
    # The hardcore player builds ahead: the normal plan at half its waves, then the build-out.
    first = [(wave // 2, spot, tower) for wave, spot, tower in level["plan"]]
    plan = build_out(dict(level, plan=first))
    return dict(map=level["map"], budget=budget, health=1, waves=waves, plan=plan)


HARDCORE[(1, 1)] = harden(NORMAL[(1, 1)], 300, {G: (G, 2)},
                          extra=[W(1, group(DREAD, 1, 1.0), group(PLAGUE, 3, 2.5, "left/right", start=2), award=60)])
HARDCORE[(1, 2)] = harden(NORMAL[(1, 2)], 740, {WOLF: (WOLF, 2), SALA: (ORC, 1)},
                          extra=[W(1, group(STORM, 2, 4.0), group(PLAGUE, 2, 3.0, "left/right", start=2), award=60)])
HARDCORE[(1, 3)] = harden(NORMAL[(1, 3)], 600, {G: (G, 2), ORC: (ORC, 2)},
                          extra=[W(1, group(STORM, 2, 4.0), group(DREAD, 1, 1.0, "mid", start=2), award=60)])
HARDCORE[(1, 4)] = harden(NORMAL[(1, 4)], 640, {TROLL: (DREAD, 1), WOLF: (WOLF, 2), SALA: (ORC, 1)})
HARDCORE[(2, 1)] = harden(NORMAL[(2, 1)], 940, {G: (G, 2), ICE: (PLAGUE, 1)})
HARDCORE[(2, 2)] = harden(NORMAL[(2, 2)], 760, {KEG: (PLAGUE, 1), ORC: (ORC, 2)})
HARDCORE[(2, 3)] = harden(NORMAL[(2, 3)], 800, {STONE: (DREAD, 1)},
                          extra=[W(1, group(STORM, 3, 3.0), group(PLAGUE, 3, 2.0, "left/right", start=2), award=80)])
HARDCORE[(2, 4)] = harden(NORMAL[(2, 4)], 960, {G: (G, 2), SALA: (ORC, 1)},
                          extra=[W(6, group(STORM, 4, 3.0, "left/right"), award=80),
                                 W(1, group(DREAD, 2, 4.0), group(PLAGUE, 4, 2.0, "left/right", start=2), linked=14, award=80)])

LEVELS = {"normal": NORMAL, "hardcore": HARDCORE}
