#!/usr/bin/env python3
"""Writes the sample campaign's level documents and checks their economy.

The maps, spots and waves of sample/td/levels_normal and sample/td/levels_hardcore are designed here;
edit this file and run it (python3 tools/design_levels.py) to rewrite them. Besides writing, it runs a
coarse model of each level (walking enemies, towers firing by the sheets' numbers, gold from kills, wipe
awards and gold towers) twice: with a reference build order, which must win, and with the starting gold
only, which must lose. It prints, per wave, the enemy health against the damage the player can afford.
It reads the unit and tower sheets of sample/td, so the estimate follows the data.
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sample", "td")

# ---------------------------------------------------------------------------------------------- sheets


def read_sheet(name):
    rows = {}
    with open(os.path.join(ROOT, name), encoding="utf-8") as f:
        lines = [l.strip() for l in f.read().split("\n") if l.strip()]
    header = [h.strip() for h in lines[0].split(";")]
    for line in lines[1:]:
        cells = [c.strip() for c in line.replace(",", ".").split(";")]
        row = dict(zip(header, cells))
        for k, v in row.items():
            try:
                row[k] = float(v)
            except ValueError:
                pass
        rows[int(row["id"])] = row
    return rows


UNITS = read_sheet("units_sheet.csv")
TOWERS = read_sheet("towers_sheet.csv")
AMMO = read_sheet("ammo_sheet.csv")


def unit_record(uid, upgrade):
    base = UNITS[uid]
    tiers = [u for u in UNITS.values() if u.get("parent") == uid]
    if upgrade <= 1 or not tiers:
        return base if upgrade == 1 or not tiers else tiers[-1]
    for t in tiers:
        if t["levelid"] == upgrade - 1:
            return t
    return tiers[-1]


# ------------------------------------------------------------------------------------------------ maps


def bezier(p0, c, p1, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * t * u * c[0] + t * t * p1[0], u * u * p0[1] + 2 * t * u * c[1] + t * t * p1[1])


class Map:
    """A level graph: points (id -> (x, y)), links (sid, eid, anchor) and the spots beside them."""

    def __init__(self, name, points, links, spawns, goal, spots):
        self.name = name
        self.points = points
        self.links = links
        self.spawns = spawns
        self.goal = goal
        self.spots = spots  # (x, y, props)

    def route(self, start):
        dist = {pid: 1e7 for pid in self.points}
        prev = {}
        dist[start] = 0
        todo = set(self.points)
        order = list(self.points)
        while todo:
            cur = min((p for p in order if p in todo), key=lambda p: dist[p])
            if dist[cur] >= 1e7:
                break
            todo.discard(cur)
            for s, e, _ in self.links:
                if cur in (s, e):
                    other = e if s == cur else s
                    w = math.dist(self.points[cur], self.points[other])
                    if other in todo and dist[cur] + w < dist[other]:
                        dist[other] = dist[cur] + w
                        prev[other] = cur
        path = [self.goal]
        while path[-1] != start:
            path.append(prev[path[-1]])
        return path[::-1]

    def polyline(self, start, lane=0.0):
        ids = self.route(start)
        pts = []
        for a, b in zip(ids, ids[1:]):
            for s, e, anchor in self.links:
                if (s, e) == (a, b) or (s, e) == (b, a):
                    seg = [bezier(self.points[s], anchor, self.points[e], i / 40) for i in range(41)]
                    if (s, e) != (a, b):
                        seg = seg[::-1]
                    pts.extend(seg if not pts else seg[1:])
                    break
        return pts


def chain(first_id, coords, bend=0.0):
    """Points and links of a road through coords; bend pushes each anchor sideways (pixels)."""
    points = {}
    links = []
    for i, c in enumerate(coords):
        points[first_id + i] = c
    for i in range(len(coords) - 1):
        a, b = coords[i], coords[i + 1]
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy) or 1
        sign = 1 if i % 2 == 0 else -1
        links.append((first_id + i, first_id + i + 1, (round(mx - dy / n * bend * sign), round(my + dx / n * bend * sign))))
    return points, links


def spot(x, y, radius=1, damage=1, income=1, gold=0, gems=0, kind=0, tower=0):
    return (x, y, dict(cost_gold=gold, cost_real=gems, type=kind, radius_mult=radius, damage_mult=damage,
                       income_mult=income, tower_id=tower))


def build_maps():
    maps = {}

    # 1: one road in an S through the meadow.
    p, l = chain(1, [(-60, 220), (260, 200), (430, 420), (700, 470), (860, 260), (1090, 300)], bend=40)
    maps[1] = Map("level_01", p, l, [1], 6, [
        spot(250, 300), spot(330, 130), spot(360, 330), spot(520, 360), spot(560, 530), spot(700, 380),
        spot(780, 520), spot(790, 300), spot(930, 370), spot(950, 210, radius=1.25, kind=1, gold=40),
        spot(120, 140), spot(620, 600, damage=4, kind=2, gems=2)])

    # 2: two roads from the west meet at a ford and go on east.
    p, l = chain(1, [(-60, 150), (250, 180), (430, 390)], bend=30)
    p2, l2 = chain(4, [(-60, 640), (230, 600), (430, 390)], bend=30)
    p3, l3 = chain(7, [(430, 390), (720, 370), (880, 470), (1090, 430)], bend=35)
    p.update({k: v for k, v in p2.items() if k != 6})
    l += [(4, 5, l2[0][2]), (5, 3, l2[1][2])]
    p.update({k: v for k, v in p3.items() if k != 7})
    l += [(3, 8, l3[0][2]), (8, 9, l3[1][2]), (9, 10, l3[2][2])]
    maps[2] = Map("level_02", p, l, [1, 4], 10, [
        spot(150, 250), spot(330, 250), spot(140, 540), spot(330, 540), spot(430, 290), spot(520, 460),
        spot(600, 300), spot(700, 460), spot(800, 330), spot(900, 560), spot(950, 370, income=1.5),
        spot(520, 160, radius=1.25, kind=1, gold=60), spot(250, 420, damage=4, kind=2, gems=2)])

    # 3: from the northern pass down a long zigzag to the east gate.
    p, l = chain(1, [(330, -60), (320, 200), (720, 230), (860, 400), (560, 520), (260, 560), (380, 690),
                     (760, 690), (1090, 600)], bend=35)
    maps[3] = Map("level_03", p, l, [1], 9, [
        spot(240, 120), spot(420, 130), spot(520, 320), spot(700, 330), spot(760, 480), spot(470, 420),
        spot(380, 620), spot(160, 480), spot(560, 620), spot(640, 600), spot(880, 560), spot(960, 680),
        spot(940, 320, radius=1.25, kind=1, gold=50), spot(600, 130, income=1.5),
        spot(300, 360, damage=4, kind=2, gems=3)])

    # 4: two spawns, west and north, cross at the old well.
    p, l = chain(1, [(-60, 380), (260, 330), (520, 400)], bend=35)
    p2, l2 = chain(4, [(560, -60), (600, 180), (520, 400)], bend=30)
    p3, l3 = chain(7, [(520, 400), (640, 600), (900, 560), (1090, 640)], bend=40)
    p.update({k: v for k, v in p2.items() if k != 6})
    l += [(4, 5, l2[0][2]), (5, 3, l2[1][2])]
    p.update({k: v for k, v in p3.items() if k != 7})
    l += [(3, 8, l3[0][2]), (8, 9, l3[1][2]), (9, 10, l3[2][2])]
    maps[4] = Map("level_04", p, l, [1, 4], 10, [
        spot(150, 300), spot(270, 430), spot(390, 290), spot(690, 130), spot(500, 170), spot(640, 320),
        spot(420, 500), spot(560, 560), spot(740, 480), spot(760, 660), spot(900, 460), spot(980, 560),
        spot(380, 170, income=1.5), spot(620, 460, radius=1.25, damage=4, kind=2, gems=3)])

    # 5: the marsh: three spawns join in two steps.
    p, l = chain(1, [(-60, 130), (240, 160), (400, 330)], bend=30)
    p2, l2 = chain(4, [(-60, 560), (220, 520), (400, 330)], bend=30)
    p3, l3 = chain(7, [(400, 330), (640, 360), (760, 560)], bend=35)
    p4, l4 = chain(10, [(820, -60), (880, 250), (760, 560)], bend=30)
    p5, l5 = chain(13, [(760, 560), (900, 700), (1090, 620)], bend=30)
    p.update({k: v for k, v in p2.items() if k != 6})
    l += [(4, 5, l2[0][2]), (5, 3, l2[1][2])]
    p.update({k: v for k, v in p3.items() if k != 7})
    l += [(3, 8, l3[0][2]), (8, 9, l3[1][2])]
    p.update({k: v for k, v in p4.items() if k != 12})
    l += [(10, 11, l4[0][2]), (11, 9, l4[1][2])]
    p.update({k: v for k, v in p5.items() if k != 13})
    l += [(9, 14, l5[0][2]), (14, 15, l5[1][2])]
    maps[5] = Map("level_05", p, l, [1, 4, 10], 15, [
        spot(140, 230), spot(300, 200), spot(140, 470), spot(300, 470), spot(420, 230), spot(520, 430),
        spot(620, 260), spot(680, 460), spot(780, 330), spot(960, 230), spot(860, 520), spot(820, 660),
        spot(980, 580), spot(560, 560, income=1.5), spot(680, 130, radius=1.25, kind=1, gold=60),
        spot(300, 340, damage=4, kind=2, gems=3)])

    # 6: the long causeway with a shortcut bridge that the short way takes.
    p, l = chain(1, [(-60, 300), (220, 250), (420, 150), (700, 180), (900, 330), (780, 520), (480, 600),
                     (620, 730), (1090, 700)], bend=35)
    p[20] = (330, 420)
    l += [(3, 20, (330, 300)), (20, 7, (380, 520))]
    maps[6] = Map("level_06", p, l, [1], 9, [
        spot(120, 220), spot(240, 360), spot(300, 150), spot(230, 460), spot(420, 380), spot(440, 250),
        spot(400, 660), spot(560, 520), spot(580, 680), spot(760, 640), spot(900, 640), spot(1000, 620),
        spot(560, 100), spot(820, 250, income=1.5), spot(140, 380, radius=1.25, kind=1, gold=60),
        spot(470, 500, damage=4, kind=2, gems=3)])

    # 7: a spiral up the hill to the keep in the middle.
    p, l = chain(1, [(-60, 700), (300, 690), (800, 660), (930, 380), (800, 130), (330, 110), (160, 360),
                     (330, 540), (640, 510), (680, 330), (500, 300)], bend=30)
    maps[7] = Map("level_07", p, l, [1], 11, [
        spot(200, 610), spot(560, 600), spot(720, 580), spot(840, 500), spot(840, 250), spot(640, 200),
        spot(420, 200), spot(250, 200), spot(250, 420), spot(420, 440), spot(560, 410), spot(760, 420),
        spot(1000, 520), spot(590, 300, radius=1.25, kind=1, gold=70), spot(120, 520, income=1.5),
        spot(400, 610, damage=4, kind=2, gems=3)])

    # 8: two roads to the gate that never meet before it.
    p, l = chain(1, [(-60, 170), (300, 140), (600, 250), (860, 200), (1090, 380)], bend=35)
    p2, l2 = chain(6, [(-60, 600), (280, 640), (560, 520), (860, 600), (1090, 380)], bend=35)
    p.update({k: v for k, v in p2.items() if k != 10})
    l += [(6, 7, l2[0][2]), (7, 8, l2[1][2]), (8, 9, l2[2][2]), (9, 5, l2[3][2])]
    maps[8] = Map("level_08", p, l, [1, 6], 5, [
        spot(150, 240), spot(300, 230), spot(450, 140), spot(600, 340), spot(740, 170), spot(900, 300),
        spot(150, 540), spot(300, 550), spot(440, 620), spot(560, 430), spot(700, 600), spot(880, 500),
        spot(980, 420, radius=1.25, damage=4, kind=2, gems=3), spot(450, 390, income=1.5),
        spot(1000, 250, radius=1.25, kind=1, gold=80)])
    return maps


def settle(m, clearance=62, spacing=72):
    """Moves spots that lie on a road (or on each other) out to clearance pixels from every road."""
    road = []
    for s, e, anchor in m.links:
        road += [bezier(m.points[s], anchor, m.points[e], i / 60) for i in range(61)]
    settled = []
    for x, y, props in m.spots:
        for _ in range(40):
            near = min(road, key=lambda q: math.dist(q, (x, y)))
            d = math.dist(near, (x, y))
            crowd = [o for o in settled if math.dist((o[0], o[1]), (x, y)) < spacing]
            if d >= clearance and not crowd:
                break
            if d < clearance:
                dx, dy = (x - near[0], y - near[1]) if d > 0 else (0.0, -1.0)
                n = math.hypot(dx, dy) or 1
                x, y = near[0] + dx / n * (clearance + 2), near[1] + dy / n * (clearance + 2)
            if crowd:
                o = crowd[0]
                dx, dy = x - o[0], y - o[1]
                n = math.hypot(dx, dy) or 1
                x, y = x + dx / n * 12, y + dy / n * 12
            x, y = min(max(x, 40), 984), min(max(y, 110), 720)
        settled.append((round(x), round(y), props))
    m.spots = settled
    return m


MAPS = {k: settle(m) for k, m in build_maps().items()}

# ---------------------------------------------------------------------------------------------- waves

LANES = {"mid": -65, "left": -130, "right": 0}


def group(unit, count, every, lanes="mid", start=0.0, upgrade=1):
    """count units, every seconds apart from start, cycling through the lane names."""
    names = lanes.split("/")
    return [(unit, upgrade, round((start + i * every) * 45), LANES[names[i % len(names)]]) for i in range(count)]


class Wave:
    def __init__(self, spawn, entries, timeout=4, award=20, linked=None):
        self.spawn = spawn
        self.entries = sorted(entries, key=lambda e: e[2])
        self.timeout = timeout
        self.award = award
        self.linked = linked


# ------------------------------------------------------------------------------------------ the model


class Enemy:
    def __init__(self, rec, path, spawn_time, entry):
        self.rec = rec
        self.path = path
        self.max = rec["health"]
        self.hp = self.max
        self.s = 0.0
        self.speed = rec["speed"]
        self.t = spawn_time
        self.entry = entry
        self.hold = 0.0
        self.stun = 0.0
        self.haste = 0.0
        self.tele = 0.0  # held by a warp beam, then sent back to the start
        self.done = False
        self.killed = False
        self.cum = [0.0]
        for a, b in zip(path, path[1:]):
            self.cum.append(self.cum[-1] + math.dist(a, b))

    def pos(self):
        if self.s >= self.cum[-1]:
            return self.path[-1]
        i = max(0, min(len(self.cum) - 2, next(k for k in range(len(self.cum) - 1) if self.cum[k + 1] >= self.s)))
        w = (self.s - self.cum[i]) / max(1e-6, self.cum[i + 1] - self.cum[i])
        a, b = self.path[i], self.path[i + 1]
        return (a[0] + (b[0] - a[0]) * w, a[1] + (b[1] - a[1]) * w)

    def flag(self, name):
        return self.rec.get(name, 0) == 1


class Tower:
    def __init__(self, tid, spot):
        self.tid = tid
        self.spot = spot
        self.reload = 0.0
        self.timer = 0.0

    @property
    def rec(self):
        return TOWERS[self.tid]

    def range(self):
        return self.rec["r"] * (self.spot[2]["radius_mult"] or 1) / 2


def simulate(level, plan, verbose=False):
    """Plays a level with a build plan [(wave, spot index, tower id)]: each step is taken, in order, as soon as
    its wave has started and the gold allows. Returns (won, health left, per-wave log)."""
    m = MAPS[level["map"]]
    gold = level["budget"]
    health = level.get("health", 25)
    towers = {}
    plan = list(plan)
    dt = 0.05
    log = []
    paths = {}
    combo = [0, -10.0]  # kills in the running combo, time of the last kill

    def path_for(spawn, lane, straight):
        key = (spawn, lane, straight)
        if key not in paths:
            if straight:
                paths[key] = [m.points[spawn], m.points[m.goal]]
            else:
                base = m.polyline(spawn)
                off = []
                for i, p in enumerate(base):
                    a = base[max(0, i - 1)]
                    b = base[min(len(base) - 1, i + 1)]
                    dx, dy = b[0] - a[0], b[1] - a[1]
                    n = math.hypot(dx, dy) or 1
                    off.append((p[0] - dy / n * lane, p[1] + dx / n * lane))
                paths[key] = off
        return paths[key]

    waves = level["waves"]
    wave_index = 0
    while wave_index < len(waves):
        running = [wave_index] + [j for j, w in enumerate(waves) if w.linked == wave_index]
        pending = []
        for j in running:
            w = waves[j]
            for (uid, up, x, y) in w.entries:
                pending.append((w.timeout + x / 45.0, uid, up, y, w.spawn, j))
        pending.sort()
        enemies = []
        t = 0.0
        wave_hp = sum(unit_record(p[1], p[2])["health"] for p in pending)
        killed = {j: 0 for j in running}
        totals = {j: len(waves[j].entries) for j in running}
        escaped = {j: 0 for j in running}
        leaks = {}
        gold_at_start = gold
        while pending or any(not e.done for e in enemies):
            # the player builds
            while plan and plan[0][0] <= wave_index:
                _, si, tid = plan[0]
                price = TOWERS[tid]["cost"]
                sp = m.spots[si]
                if si not in towers:
                    price += sp[2]["cost_gold"]
                if gold < price:
                    break
                gold -= price
                if si in towers:
                    towers[si].tid = tid
                else:
                    towers[si] = Tower(tid, sp)
                plan.pop(0)
            while pending and pending[0][0] <= t:
                when, uid, up, y, spawn, j = pending.pop(0)
                rec = unit_record(uid, up)
                lane = -(-y - 65) / 65 * 20
                enemies.append(Enemy(rec, path_for(spawn, lane, rec.get("straight", 0) == 1), t, j))
            alive = [e for e in enemies if not e.done]
            # abilities, coarsely: healing and regeneration as health, haste as speed
            for e in alive:
                if e.flag("regen") and e.hold <= 0 and e.stun <= 0:
                    e.hp = min(e.max, e.hp + e.max / 10 * dt / e.rec["cooldown"])
                if e.flag("healer"):
                    for o in alive:
                        if o is not e and math.dist(o.pos(), e.pos()) < e.rec["r"]:
                            o.hp = min(o.max, o.hp + o.max / 10 * dt / e.rec["cooldown"])
                if e.flag("haste_buff"):
                    for o in alive:
                        if o is not e and math.dist(o.pos(), e.pos()) < e.rec["r"]:
                            o.haste = 5.0
            # towers
            for tw in towers.values():
                rec = tw.rec
                tw.reload -= dt
                if rec["goldIncome"] > 0:
                    tw.timer += dt
                    if tw.timer >= rec["cooldown"]:
                        tw.timer = 0
                        gold += int(rec["goldIncome"] * tw.spot[2]["income_mult"])
                    continue
                if rec["strength"] < 0 or tw.reload > 0:
                    continue
                tx, ty = tw.spot[0], tw.spot[1]
                blocked = any(e.flag("blocktower") and math.dist(e.pos(), (tx, ty)) <= e.rec["r"] / 2 for e in alive)
                if blocked:
                    continue
                cands = [e for e in alive if math.dist(e.pos(), (tx, ty)) < tw.range()
                         and (rec["air"] == 1 or not e.flag("air")) and not invisible(e, alive, towers, t)]
                if not cands:
                    continue
                fly = [e for e in cands if e.flag("air")] or cands
                low = min(e.hp for e in fly)
                target = min((e for e in fly if e.hp == low), key=lambda e: math.dist(e.pos(), (tx, ty)))
                debuffed = any(e.rec.get("debufftower", 0) and math.dist(e.pos(), (tx, ty)) <= e.rec["r"] for e in alive)
                boost = 1.0
                for o in towers.values():
                    if o.rec.get("boostTower", 0) and math.dist((o.spot[0], o.spot[1]), (tx, ty)) <= o.range():
                        boost += o.rec["speed"] / 100
                tw.reload = rec["cooldown"] * (1.5 if debuffed else 1.0)
                dmg = rec["strength"] * boost + tw.spot[2]["damage_mult"]
                ammo = AMMO.get(int(rec["ammoid"]), {})
                hits = [(target, 1.0)]
                radius = ammo.get("r", 0)
                if rec["teleportEnemy"] == 1 and target.tele <= 0:
                    target.tele = 3.0
                if rec["aimed"] == 0 and radius > 0:
                    # a shell bursts where the target was when it was fired at
                    lag = math.dist(target.pos(), (tx, ty)) / max(1, rec["speed"]) * target.speed
                    hits = [(o, max(0.0, (radius - max(lag, math.dist(o.pos(), target.pos()))) / radius))
                            for o in alive if math.dist(o.pos(), target.pos()) <= radius]
                elif rec["splash"] == 1 and radius > 0:
                    hits += [(o, max(0.0, (radius - math.dist(o.pos(), target.pos())) / radius))
                             for o in alive if o is not target and math.dist(o.pos(), target.pos()) <= radius / 2]
                for e, f in hits:
                    if (e.flag("ice") or e.flag("stone")) and (rec["dot"] == 1 or rec["stun"] == 1):
                        continue
                    if e.flag("poisonImmun") and rec["hold"] == 1:
                        continue
                    if e.flag("fire_dmg_only") and int(rec["ammoid"]) not in (2001, 2002, 2003):
                        continue
                    e.hp -= dmg * f
                    if rec["stun"] == 1:
                        e.stun = 3.0
                    if rec["hold"] == 1 and e.hold <= 0:
                        e.hold = 3.0
                    if rec["dot"] == 1:
                        e.hp -= 1.0
            # enemies move, die or escape
            for e in alive:
                if e.hp <= 0:
                    e.done = e.killed = True
                    award = e.rec["cost"]
                    bonus = sum(o.rec["health"] / 100 for o in towers.values()
                                if o.rec["goldIncome"] > 0 and math.dist(e.pos(), (o.spot[0], o.spot[1])) <= o.range())
                    gold += int(award + round(bonus * award))
                    # kills less than a second apart form a combo, paid a second after the last one
                    if t - combo[1] <= 1.0:
                        combo[0] += 1
                    else:
                        gold += int(combo[0] * 1.3 + 0.5) if combo[0] > 1 else 0
                        combo[0] = 0
                    combo[1] = t
                    killed[e.entry] += 1
                    if e.flag("carrier"):
                        for k in range(3):
                            c = Enemy(unit_record(11, 1), e.path, t, e.entry)
                            c.s = max(0.0, e.s - 10 * k)
                            totals[e.entry] += 1
                            enemies.append(c)
                    if e.rec.get("explodeStr", 0) > 0:
                        for o in alive:
                            if o is not e and not o.done and math.dist(o.pos(), e.pos()) <= e.rec["explodeRadius"]:
                                o.hp -= e.rec["explodeStr"]
                    continue
                v = e.speed * (2.0 if e.haste > 0 else 1.0)
                if e.tele > 0:
                    e.tele -= dt
                    if e.tele <= 0:
                        e.s = 0.0
                    continue
                if e.hold > 0:
                    v = 0
                elif e.stun > 0:
                    v *= 0.5
                e.hold -= dt
                e.stun -= dt
                e.haste -= dt
                e.s += v * dt
                if e.s >= e.cum[-1]:
                    e.done = True
                    escaped[e.entry] += 1
                    leaks[int(e.rec["id"])] = leaks.get(int(e.rec["id"]), 0) + 1
                    health -= int(e.rec["strength"])
                    if health <= 0:
                        log.append((wave_index, wave_hp, gold_at_start, len(towers), "lost", leaks))
                        return False, 0, log
            # summons: a shaman's portal releases imps now and then
            for e in alive:
                if e.flag("summon") and not e.done and int((t + dt) / (e.rec["cooldown"] * 1.5)) > int(t / (e.rec["cooldown"] * 1.5)):
                    for k in range(2):
                        c = Enemy(unit_record(0, 1), e.path, t, e.entry)
                        c.s = e.s
                        totals[e.entry] += 1
                        enemies.append(c)
            t += dt
            if t > 900:
                break
        for j in running:
            if killed[j] == totals[j]:
                gold += waves[j].award
        log.append((wave_index, wave_hp, gold_at_start, len(towers), sum(escaped.values()), leaks))
        wave_index += 1
        while wave_index < len(waves) and waves[wave_index].linked is not None:
            wave_index += 1
    return True, health, log


def invisible(e, alive, towers, t):
    if e.flag("invisible") and (t % e.rec["cooldown"]) < 2.0:
        pass
    else:
        hidden = any(o.flag("invisibleArea") and o is not e and math.dist(o.pos(), e.pos()) < o.rec["r"]
                     and (t % o.rec["cooldown"]) < 2.0 for o in alive)
        if not hidden:
            return False
    px, py = e.pos()
    return not any(tw.rec.get("showInvisible", 0) == 1 and math.dist((tw.spot[0], tw.spot[1]), (px, py)) < tw.range()
                   for tw in towers.values())


# ---------------------------------------------------------------------------------------------- writing


def fmt(v):
    return ("%g" % v) if isinstance(v, float) else str(v)


def write_level(path, level):
    m = MAPS[level["map"]]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<map>"]
    out.append("  <li>%s/level.psd</li>" % m.name)
    out.append("  <budget>%d</budget>" % level["budget"])
    out.append("  <points>")
    for pid, (x, y) in m.points.items():
        props = []
        if pid in m.spawns:
            props.append('<property name="spawn" value="1"/>')
        if pid == m.goal:
            props.append('<property name="goal" value="1"/>')
        out.append('    <point id="%d" x="%s" y="%s">%s</point>' % (pid, fmt(x), fmt(y), "".join(props)))
    out.append("  </points>")
    out.append("  <links>")
    for s, e, (ax, ay) in m.links:
        out.append('    <link sid="%d" eid="%d" anchor_x="%s" anchor_y="%s"/>' % (s, e, fmt(ax), fmt(ay)))
    out.append("  </links>")
    out.append("  <spots>")
    for x, y, props in m.spots:
        p = "".join('<property name="%s" value="%s"/>' % (k, fmt(v)) for k, v in props.items())
        out.append('    <spot x="%s" y="%s">%s</spot>' % (fmt(x), fmt(y), p))
    out.append("  </spots>")
    out.append('  <waves timeout="%d">' % level.get("waves_timeout", 0))
    for i, w in enumerate(level["waves"]):
        linked = "" if w.linked is None else ' linked="%d"' % w.linked
        out.append('    <wave timeout="%d" spawn="%d" wipeAward="%d" scale="1"%s>' % (w.timeout, w.spawn, w.award, linked))
        for uid, up, x, y in w.entries:
            out.append('      <unit id="%d" upgrade="%d" x="%d" y="%d"/>' % (uid, up, x, y))
        out.append("    </wave>")
    out.append("  </waves>")
    out.append("</map>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def starting_gold_plan(level):
    """The reference plan cut to what the starting budget pays for: the player who never builds again."""
    gold = level["budget"]
    cut = []
    for step in level["plan"]:
        price = TOWERS[step[2]]["cost"] + MAPS[level["map"]].spots[step[1]][2]["cost_gold"]
        if price > gold:
            break
        gold -= price
        cut.append((0, step[1], step[2]))
    return cut


def main():
    from campaign import LEVELS  # the waves and plans, kept apart from the model
    ok = True
    for mode in ("normal", "hardcore"):
        folder = os.path.join(ROOT, "levels_" + mode)
        os.makedirs(folder, exist_ok=True)
        for (episode, number), level in sorted(LEVELS[mode].items()):
            name = "level_%02d_%02d.xml" % (episode, number)
            write_level(os.path.join(folder, name), level)
            won, left, log = simulate(level, level["plan"])
            lost_alone, _, _ = simulate(level, starting_gold_plan(level))
            good = won and not lost_alone
            ok = ok and good
            print("%-8s %s  budget %4d  reference: %s (health %2d)  starting gold only: %s  %s"
                  % (mode, name, level["budget"], "won " if won else "LOST", left,
                     "won (trivial!)" if lost_alone else "lost", "" if good else "<-- check"))
            if "-v" in sys.argv:
                for wave, hp, gold, count, esc, leaks in log:
                    print("      wave %2d  enemy health %6d  gold %5d  towers %2d  escaped %s %s" % (wave + 1, hp, gold, count, esc, leaks or ""))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main())
