#!/usr/bin/env python3
"""Reference model of the force builder, from the group chains to the two seat values.

Written from the builder's description, not from the C++ sources, so that the tests can
compare the two. It runs the same filters tick by tick from a fresh builder (every
filter state holds memory, and the limiters lag one tick each, so no single tick stands
alone). Single-precision steps are rounded to float with f32; powers are evaluated in
double and rounded, as the builder does.

Run it to print the table of ForceBuilderTest's reference cases.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core", "filter"))

from equalizer_reference import Equalizer, Splitter, f32  # noqa: E402

BANDS = 7
RATE = 100.0
SPACING = 1.0


def pw(base, exponent):
    return f32(math.pow(base, exponent))


def normalised(x):
    return f32(x / max(1.0, abs(x)))


class Limiter:
    def __init__(self, rate=RATE, attack=f32(0.01), release=f32(0.2), limit=1.0):
        self.ka = f32(1.0 / f32(rate * attack))
        self.kr = f32(1.0 / f32(rate * release))
        self.g = f32(1.0 / limit)
        self.s = self.e = self.output = 0.0

    def process(self, x):
        d = f32(abs(self.s) * self.g)
        k = self.ka if d > self.e else self.kr
        self.e = f32(f32(f32(1.0 - k) * self.e) + f32(k * d))
        self.output = f32(self.s / max(self.e, 1.0))
        self.s = f32(f32(f32(self.s + x) - self.output) * f32(0.95))
        return self.output


class Curve:
    def __init__(self, a=1.0, b=1.0):
        def g(s, u):
            inverse = f32(1.0 / s)
            top = f32(pw(f32(1.0 + f32(f32(4.0 * u) / inverse)), inverse) - 1.0)
            bottom = f32(pw(f32(1.0 + f32(4.0 / inverse)), inverse) - 1.0)
            return f32(top / bottom)

        self.points = []
        for i in range(512):
            t = f32(i / 511.0)
            left = f32(f32(1.0 - g(b, f32(1.0 - t))) * f32(t + 0.5))
            right = f32(g(a, t) * f32(1.5 - t))
            self.points.append(f32(0.5 * f32(left + right)))

    def process(self, x):
        assert x >= 0.0
        if x > 1.0:
            return x
        if x == 1.0:
            return self.points[511]
        p = f32(511.0 * x)
        k = int(p)
        fraction = f32(p - k)
        return f32(f32(f32(1.0 - fraction) * self.points[k]) + f32(fraction * self.points[k + 1]))


class FullAdjuster:
    def __init__(self, boost):
        self.limiter = Limiter()
        self.curve = Curve(boost, 1.0)
        self.output = 0.0

    def process(self, x):
        self.limiter.process(x)  # both multipliers are 1 in the builder
        l = self.limiter.output
        self.output = self.curve.process(max(l, 0.0)) if x > 0.0 else -self.curve.process(max(-l, 0.0))
        return self.output


class VectorFullAdjuster:
    def __init__(self, multiplier, positive, negative, boost):
        self.multiplier = f32(multiplier)
        self.positive = [f32(p) for p in positive]
        self.negative = [f32(n) for n in negative]
        self.limiters = [Limiter() for _ in range(3)]
        self.curve = Curve(boost, 1.0)
        self.output = [0.0, 0.0, 0.0]

    def process(self, v):
        work = [f32(x * (p if x > 0.0 else n)) for x, p, n in zip(v, self.positive, self.negative)]
        work = [f32(x * self.multiplier) for x in work]
        m = [limiter.process(x) for limiter, x in zip(self.limiters, work)]
        length = f32(math.sqrt(f32(f32(f32(m[0] * m[0]) + f32(m[1] * m[1])) + f32(m[2] * m[2]))))
        shaped = self.curve.process(length)
        if length > 0.0:
            ratio = f32(shaped / length)
            self.output = [f32(x * ratio) for x in m]
        else:
            self.output = [0.0, 0.0, 0.0]
        return self.output


class VectorEqualizer:
    """Three scalar equalizers side by side: the lanes never mix."""

    def __init__(self, targets):
        self.lanes = []
        for axis in range(3):
            lane = Equalizer(RATE, SPACING, BANDS)
            lane.fit([targets[band][axis] for band in range(BANDS)])
            self.lanes.append(lane)

    def process(self, v):
        return [lane.process(f32(x)) for lane, x in zip(self.lanes, v)]


class Builder:
    def __init__(self, groups, effects, seat):
        """groups: three dicts (enabled, mix, boost, z, eq[7][3], pos[3], neg[3]);
        effects: dict (enabled, mix, boost, z, telemetry, telemetry_mix, telemetry_boost);
        seat: dict (short, long, overall, sensitivity, holding)."""
        self.groups = groups
        self.effects = effects
        self.chains = []
        for g in groups:
            self.chains.append((VectorEqualizer(g["eq"]), VectorFullAdjuster(g["mix"], g["pos"], g["neg"], g["boost"])))
        self.effects_adjuster = VectorFullAdjuster(effects["mix"], [1] * 3, [1] * 3, effects["boost"])
        self.telemetry_adjuster = VectorFullAdjuster(effects["telemetry_mix"], [1] * 3, [1] * 3,
                                                     effects["telemetry_boost"])
        self.forces = [[0.0, 0.0, 0.0] for _ in range(4)]
        self.z = [f32(g["z"]) for g in groups] + [f32(effects["z"])]

        short, long_, overall = f32(seat["short"]), f32(seat["long"]), f32(seat["overall"])
        targets = [f32(f32(f32(f32(f32(short - long_) / 6.0) * i) + long_) * overall) for i in range(BANDS)]
        self.channel_equalizers = []
        for _ in range(2):
            e = Equalizer(RATE, SPACING, BANDS)
            e.fit(targets)
            self.channel_equalizers.append(e)
        sensitivity = f32(seat["sensitivity"])
        self.channel_adjusters = [FullAdjuster(sensitivity), FullAdjuster(sensitivity)]
        self.holding = f32(seat["holding"])

        self.tension_weights = Equalizer(RATE, SPACING, BANDS).fit([1.0] * BANDS)
        self.tension_splitters = [Splitter(RATE, SPACING, BANDS), Splitter(RATE, SPACING, BANDS)]
        self.slack_weights = [pw(f32(i / 6.0), 1.5) for i in range(BANDS)]
        self.seat_limiters = [[Limiter(), Limiter()] for _ in range(3)]
        self.channels = [0.0, 0.0]
        self.outputs = [0.0, 0.0]

    def limit(self, which, x, y):
        a, b = self.seat_limiters[which]
        a.process(x)
        b.process(y)
        return normalised(a.output), normalised(b.output)

    def build(self, trajectory, handling, attitude, fx):
        for (equalizer, adjuster), group, v, slot in zip(self.chains, self.groups, (trajectory, handling, attitude),
                                                         range(3)):
            if group["enabled"]:
                self.forces[slot] = list(adjuster.process(equalizer.process(v)))
        if self.effects["enabled"]:
            e = [0.0, 0.0, 0.0]
            if self.effects["telemetry"]:
                e = self.telemetry_adjuster.process([f32(x) for x in fx])
            self.forces[3] = list(self.effects_adjuster.process(e))

        g1, g2, g3, g4 = self.forces
        z1, z2, z3, z4 = self.z
        lateral = f32(f32(f32(g2[0] + g1[0]) + g3[0]) + g4[0])
        longitudinal = f32(g1[1] - f32(g1[2] * z1))
        longitudinal = f32(longitudinal + g2[1])
        longitudinal = f32(longitudinal - f32(g2[2] * z2))
        longitudinal = f32(longitudinal + g3[1])
        longitudinal = f32(longitudinal - f32(g3[2] * z3))
        longitudinal = f32(longitudinal + g4[1])
        longitudinal = f32(longitudinal - f32(g4[2] * z4))

        a = self.channel_adjusters[0].process(self.channel_equalizers[0].process(lateral))
        b = self.channel_adjusters[1].process(self.channel_equalizers[1].process(longitudinal))
        self.channels = [a, b]
        a, b = self.seat_forces(a, b)
        self.outputs = [normalised(a), normalised(b)]

    def seat_forces(self, a, b):
        u, v = self.limit(0, a, b)
        p = pw(f32(1.0 / f32(v + 2.0)), f32(0.333))
        l = f32(f32(p * f32(1.442)) * u)
        lat, lon = self.limit(1, l, v)
        ua = f32(f32(lat * 0.5) + f32(lon * 0.5))
        ub = f32(f32(lon * 0.5) - f32(lat * 0.5))
        c2 = f32(4.0 * pw(f32(self.holding * 0.125), 2.0))
        sums = []
        for u_, splitter in zip((ua, ub), self.tension_splitters):
            q = f32(f32(u_ * u_) + c2)
            tension = f32(f32(pw(q, 0.5) + u_) * 0.5)
            slack = f32(1.0 / max(f32(0.6666667), f32(f32(f32(f32(f32(u_ * pw(q, -0.5)) + 1.0) * 0.5) + 1.0) * 0.5)))
            bands = splitter.filter(tension)
            total = 0.0
            for w, band, gain in zip(self.slack_weights, bands, self.tension_weights):
                total = f32(total + f32(f32(f32(f32(w * f32(slack - 1.0)) + 1.0) * band) * gain))
            sums.append(max(0.0, total))
        return self.limit(2, f32(sums[0] - sums[1]), f32(sums[0] + sums[1]))


def group(enabled, mix, boost, z, eq, pos, neg):
    return dict(enabled=enabled, mix=mix, boost=boost, z=z, eq=eq, pos=pos, neg=neg)


def flat(gain):
    return [[gain] * 3 for _ in range(BANDS)]


# Every group on, each with its own z share, multipliers, sensitivity and band gains.
SHAPED_GROUPS = [
    group(True, 1.2, 1.5, 0.25, [[1.0, 1.2, 0.8]] * 3 + [[1.0, 1.0, 1.0]] * 4, [1.0, 1.1, 0.9], [0.8, 1.3, 1.2]),
    group(True, 0.9, 0.8, 0.6, flat(1.0), [1.2, 0.7, 1.0], [1.0, 1.0, 1.4]),
    group(True, 0.7, 1.0, 1.1, [[0.5, 0.5, 0.5]] * 4 + [[1.5, 1.5, 1.5]] * 3, [1.0, 1.0, 1.0], [1.0, 1.0, 1.0]),
]
SHAPED_EFFECTS = dict(enabled=True, mix=1.3, boost=1.2, z=0.4, telemetry=True, telemetry_mix=0.8, telemetry_boost=1.0)
SEAT = dict(short=1.2, long=0.8, overall=1.1, sensitivity=1.3, holding=0.75)
EFFECTS_ONLY_GROUPS = [dict(g, enabled=False) for g in SHAPED_GROUPS]

# (name, groups, effects, trajectory, handling, attitude, fx): a constant record from a
# fresh builder. Components in G.
CASES = [
    ("accelerating right", SHAPED_GROUPS, SHAPED_EFFECTS,
     (0.3, 0.4, 0.2), (0.2, 0.25, -0.3), (0.1, -0.15, 0.35), (0.05, 0.1, -0.2)),
    ("braking left", SHAPED_GROUPS, SHAPED_EFFECTS,
     (-0.25, -0.2, 0.15), (-0.15, -0.15, 0.25), (-0.1, -0.1, -0.3), (-0.05, -0.05, 0.2)),
    ("standing, lateral only", SHAPED_GROUPS, SHAPED_EFFECTS,
     (0.4, 0.0, 0.0), (0.0, 0.0, 0.0), (-0.1, 0.0, 0.0), (0.0, 0.0, 0.0)),
    ("accelerating left", SHAPED_GROUPS, SHAPED_EFFECTS,
     (-0.5, 0.3, -0.3), (-0.3, 0.2, 0.1), (0.0, 0.15, -0.2), (0.0, 0.1, 0.1)),
    ("effects only, bumps", EFFECTS_ONLY_GROUPS, SHAPED_EFFECTS,
     (0.5, 0.5, 0.5), (0.5, 0.5, 0.5), (0.5, 0.5, 0.5), (-0.4, 0.3, 0.6)),
]

CHECK_TICKS = (6, 12, 40)


def run(case):
    _, groups, effects, trajectory, handling, attitude, fx = case
    builder = Builder(groups, effects, SEAT)
    rows = []
    for tick in range(1, max(CHECK_TICKS) + 1):
        builder.build([f32(x) for x in trajectory], [f32(x) for x in handling], [f32(x) for x in attitude],
                      [f32(x) for x in fx])
        if tick in CHECK_TICKS:
            rows.append((tick, builder.channels[0], builder.channels[1], builder.outputs[0], builder.outputs[1]))
    return rows


def main():
    for index, case in enumerate(CASES):
        print("// %s" % case[0])
        for tick, a, b, first, second in run(case):
            print("{%d, %d, %.9gf, %.9gf, %.9gf, %.9gf}," % (index, tick, a, b, first, second))


if __name__ == "__main__":
    main()
