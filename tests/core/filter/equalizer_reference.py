#!/usr/bin/env python3
"""Reference model of the biquad, the band splitter and the equalizer weight search.

Written from the filters' description, not from the C++ sources, so that the tests can
compare the two. Every single-precision step is rounded to float with f32; powers, sines
and cosines are evaluated in double and rounded, as the filters do. The frequency
responses used by the weight search are evaluated in double: only a near tie between two
candidate steps could make the search take another path.

Run it to print the fitted weights of EqualizerTest's table.
"""

import cmath
import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


TWO_PI = f32(6.28318)
LN2 = f32(math.log(2.0))


class Biquad:
    def __init__(self, kind, frequency, sample_rate, bandwidth, initial=0.0):
        self.fs = sample_rate
        w = f32(f32(TWO_PI * frequency) / sample_rate)
        c = f32(math.cos(w))
        s = f32(math.sin(w))
        t = f32(f32(f32(LN2 * 0.5) * bandwidth) * f32(w / s))
        alpha = f32(s * f32(math.sinh(t)))
        if kind == "low":
            b0 = f32(f32(1.0 - c) / 2.0)
            b1 = f32(1.0 - c)
            b2 = b0
        elif kind == "high":
            b0 = f32(f32(1.0 + c) / 2.0)
            b1 = f32(-f32(1.0 + c))
            b2 = b0
        else:  # constant 0 dB peak band-pass
            b0, b1, b2 = alpha, 0.0, f32(-alpha)
        a0 = f32(1.0 + alpha)
        a1 = f32(-2.0 * c)
        a2 = f32(1.0 - alpha)
        self.raw = (b0, b1, b2, a0, a1, a2)
        self.nb0 = f32(b0 / a0)
        self.nb1 = f32(b1 / b0)
        self.nb2 = f32(b2 / b0)
        self.na1 = f32(a1 / a0)
        self.na2 = f32(a2 / a0)
        self.inputs = [initial, initial, initial]  # oldest first
        self.older = initial
        self.out = initial

    def filter(self, x):
        self.inputs = [self.inputs[1], self.inputs[2], f32(self.nb0 * x)]
        oldest, middle, newest = self.inputs
        y = f32(newest + f32(self.nb1 * middle))
        y = f32(y + f32(self.nb2 * oldest))
        y = f32(y - f32(self.na1 * self.out))
        y = f32(y - f32(self.na2 * self.older))
        self.older = self.out
        self.out = y
        return y

    def response(self, frequency):
        w = f32(f32(TWO_PI * frequency) / self.fs)
        e = complex(math.cos(w), math.sin(w))
        z1 = 1.0 / e
        z2 = z1 / e
        b0, b1, b2, a0, a1, a2 = self.raw
        return (b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2)


class Splitter:
    def __init__(self, sample_rate, spacing, n):
        self.n = n
        f = f32(sample_rate * 0.5)
        ratio = f32(2.0 ** spacing)
        self.centres = [0.0] * n
        for i in range(n - 1, -1, -1):
            f = f32(f / ratio)
            self.centres[i] = f
        self.bands = [Biquad("band", c, sample_rate, spacing) for c in self.centres]
        self.corner = f32(f32(sample_rate * f32(self.centres[0] / 2.0)) ** 0.5)
        self.low = Biquad("low", self.corner, sample_rate, spacing)
        self.high = Biquad("high", self.corner, sample_rate, spacing)
        self.outputs = [0.0] * n

    def filter(self, x):
        r = x
        for i, band in enumerate(self.bands):
            self.outputs[i] = band.filter(x)
            r = f32(r - self.outputs[i])
        self.outputs[0] = f32(self.outputs[0] + self.low.filter(r))
        self.outputs[-1] = f32(self.outputs[-1] + self.high.filter(r))
        return self.outputs

    def response(self, frequency, gains):
        h = [band.response(frequency) for band in self.bands]
        rest = 1.0 - sum(h)
        total = sum(g * hi for g, hi in zip(gains, h))
        return total + (gains[0] * self.low.response(frequency) + gains[-1] * self.high.response(frequency)) * rest


def probes(sample_rate, spacing, n):
    """(frequency, target of band k, or (k - 1, k) for the mean of two) in search order."""
    half = f32(2.0 ** f32(spacing / 2.0))
    out = []
    f = f32(sample_rate / 2.0)
    out.append((f, n - 1))
    f = f32(f / half)
    out.append((f, n - 1))
    f = f32(f / half)
    for k in range(n - 1, -1, -1):
        out.append((f, k))
        if k > 0:
            f = f32(f / half)
            out.append((f, (k - 1, k)))
            f = f32(f / half)
    out.append((f, 0))
    out.append((0.0, 0))
    return out


class Equalizer:
    def __init__(self, sample_rate, spacing, n):
        self.n = n
        self.splitter = Splitter(sample_rate, spacing, n)
        self.probes = probes(sample_rate, spacing, n)
        self.gains = [1.0] * n
        self.output = 0.0
        # Band and residual responses per probe: the search only recombines them.
        self.cache = []
        for f, _ in self.probes:
            h = [band.response(f) for band in self.splitter.bands]
            self.cache.append((h, 1.0 - sum(h), self.splitter.low.response(f), self.splitter.high.response(f)))

    def error(self, targets, gains):
        total = 0.0
        for (_, which), (h, rest, low, high) in zip(self.probes, self.cache):
            if isinstance(which, tuple):
                target = f32(f32(targets[which[0]] + targets[which[1]]) * 0.5)
            else:
                target = targets[which]
            response = sum(g * hi for g, hi in zip(gains, h)) + (gains[0] * low + gains[-1] * high) * rest
            total += abs(target - abs(response))
        return total

    def search(self, targets, gains, step):
        misses = 0
        for _ in range(2000):
            best, best_change = None, 0.0
            for i in range(self.n):
                if f32(gains[i] + step) < 0.0:
                    continue
                e0 = self.error(targets, gains)
                gains[i] = f32(gains[i] + step)
                e1 = self.error(targets, gains)
                gains[i] = f32(gains[i] - step)
                if e1 - e0 < best_change:
                    best, best_change = i, e1 - e0
            if best is not None:
                gains[best] = f32(gains[best] + step)
                misses = 0
            else:
                step = -step
                misses += 1
                if misses > 1:
                    return

    def fit(self, targets):
        targets = [f32(t) for t in targets]
        gains = list(targets)
        for step in (1.0, f32(0.1), f32(0.01)):
            self.search(targets, gains, step)
        self.gains = gains
        return gains

    def process(self, x):
        bands = self.splitter.filter(x)
        total = 0.0
        for b, g in zip(bands, self.gains):
            total = f32(total + f32(b * g))
        self.output = total
        return total


TARGET_SETS = [
    [1, 1, 1, 1, 1, 1, 1],
    [0, 0, 1, 1, 1, 0, 0],
    [2, 1.5, 1, 0.5, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 3],
    [0.5, 0.75, 1, 1.25, 1.5, 1.75, 2],
]


def main():
    equalizer = Equalizer(100.0, 1.0, 7)
    print("// centres " + ", ".join("%.9g" % c for c in equalizer.splitter.centres))
    for targets in TARGET_SETS:
        gains = equalizer.fit(targets)
        print("{{%s}, {%s}}," % (", ".join("%.9gf" % t for t in targets), ", ".join("%.9gf" % g for g in gains)))


if __name__ == "__main__":
    main()
