#!/usr/bin/env python3
"""Draws the program's icons, splash picture and sounds. Deterministic: the same files on
every run, with nothing beyond the Python standard library. Run it from this folder after a
change; the generated files are committed next to it."""
import math
import struct
import wave

# ---------------------------------------------------------------- drawing


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[bg for _ in range(w)] for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            if len(c) == 3:
                c = c + (255,)
            self.px[y][x] = c

    def shape(self, inside, c):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, c)

    def round_rect(self, x0, y0, x1, y1, r, c):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, c)

    def circle(self, cx, cy, r, c, inner=0):
        self.shape(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def line(self, x0, y0, x1, y1, width, c):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx, y0 + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
        self.shape(inside, c)

    def arc(self, cx, cy, r, width, a0, a1, c):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) > width / 2:
                return False
            a = math.degrees(math.atan2(cy - y, x - cx)) % 360
            return (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1)
        self.shape(inside, c)

    def polygon(self, points, c):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        self.shape(inside, c)


BLUE = (40, 90, 170)
DARK = (30, 40, 60)
LIGHT = (235, 240, 250)
ORANGE = (240, 140, 30)
RED = (210, 50, 50)
GREEN = (60, 160, 80)


def seat(c, s):
    """A seat seen from the side, scaled to an s x s canvas."""
    k = s / 32.0
    c.round_rect(9 * k, 3 * k, 15 * k, 21 * k, 2.5 * k, DARK)        # backrest
    c.round_rect(9 * k, 18 * k, 25 * k, 23 * k, 2 * k, DARK)         # cushion
    c.round_rect(10 * k, 1 * k, 15 * k, 5 * k, 1.5 * k, DARK)        # headrest
    c.line(17 * k, 23 * k, 17 * k, 28 * k, 2.2 * k, DARK)            # column
    c.line(11 * k, 29 * k, 23 * k, 29 * k, 2.2 * k, DARK)            # base
    c.line(19 * k, 9 * k, 24 * k, 9 * k, 1.6 * k, ORANGE)            # force arrows
    c.polygon([(24 * k, 6.5 * k), (28 * k, 9 * k), (24 * k, 11.5 * k)], ORANGE)
    c.line(5 * k, 12 * k, 5 * k, 16 * k, 1.6 * k, ORANGE)
    c.polygon([(2.5 * k, 12 * k), (5 * k, 8 * k), (7.5 * k, 12 * k)], ORANGE)


def app_icon(s):
    c = Canvas(s, s)
    c.round_rect(0, 0, s, s, s / 6.0, BLUE)
    k = s / 32.0
    inner = Canvas(s, s)
    seat(inner, s)
    for y in range(s):
        for x in range(s):
            if inner.px[y][x][3]:
                c.put(x, y, LIGHT if inner.px[y][x][:3] == DARK else ORANGE)
    del k
    return c


def seat_picture(s):
    c = Canvas(s, s)
    c.circle(s / 2, s / 2, s / 2 - 1, (220, 228, 240))
    seat(c, s)
    return c


def source_picture(s):
    """A monitor with a road on it, and a steering wheel in front."""
    c = Canvas(s, s)
    c.circle(s / 2, s / 2, s / 2 - 1, (220, 228, 240))
    k = s / 32.0
    c.round_rect(5 * k, 5 * k, 27 * k, 20 * k, 1.5 * k, DARK)
    c.rect(6.5 * k, 6.5 * k, 25.5 * k, 18.5 * k, (120, 180, 230))
    c.polygon([(14 * k, 10 * k), (18 * k, 10 * k), (24 * k, 18.5 * k), (8 * k, 18.5 * k)], (90, 90, 90))
    c.line(16 * k, 11 * k, 16 * k, 18 * k, 0.8 * k, LIGHT)
    c.circle(16 * k, 24 * k, 6 * k, DARK, inner=4.5 * k)
    c.line(10.5 * k, 24 * k, 21.5 * k, 24 * k, 1.6 * k, DARK)
    c.circle(16 * k, 24 * k, 1.6 * k, DARK)
    return c


def group_icon(kind, s=32):
    c = Canvas(s, s)
    c.round_rect(0, 0, s, s, 6, (225, 232, 245))
    if kind == "trajectory":
        c.arc(4, 28, 20, 3, 0, 90, BLUE)
        c.polygon([(20, 24), (28, 24), (24, 31)], BLUE)
    elif kind == "handling":
        c.arc(16, 16, 10, 3, 30, 330, RED)
        c.polygon([(22, 2), (30, 8), (21, 12)], RED)
    elif kind == "attitude":
        c.line(3, 22, 29, 10, 3, GREEN)
        c.rect(14, 4, 18, 28, (0, 0, 0, 0))
        c.line(16, 4, 16, 26, 2, DARK)
        c.polygon([(12, 24), (20, 24), (16, 30)], DARK)
    elif kind == "effects":
        for x in range(3, 30):
            y = 16 + 8 * math.sin((x - 3) / 26.0 * 4 * math.pi) * math.exp(-(x - 3) / 30.0)
            c.circle(x, y, 1.6, ORANGE)
    return c


# ---------------------------------------------------------------- files


def bmp_image(canvas):
    w, h = canvas.w, canvas.h
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = canvas.px[y][x]
            pixels += bytes((b, g, r, a))
    mask_row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(w):
            if canvas.px[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(pixels) + bytes(mask)


def write_ico(path, canvases):
    images = [bmp_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, data in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.w % 256, c.h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def lzw_gif_data(indices, min_code_size=8):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {}
    size = min_code_size + 1
    next_code = end + 1
    emit(clear, size)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, size)
        if next_code < 4096:
            table[key] = next_code
            if next_code == (1 << size) and size < 12:
                size += 1
            next_code += 1
        else:
            emit(clear, size)
            table = {}
            size = min_code_size + 1
            next_code = end + 1
        prefix = k
    emit(prefix, size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    blocks += b"\x00"
    return bytes(blocks)


FONT = {
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    " ": ["00000"] * 7,
}


def splash(path):
    w, h = 600, 371
    palette = []
    # 0..127: background gradient, 128..: fixed colours
    for i in range(128):
        t = i / 127.0
        palette.append((int(20 + 30 * t), int(40 + 70 * t), int(90 + 110 * t)))
    fixed = [LIGHT, ORANGE, DARK, (255, 255, 255)]
    palette += fixed
    palette += [(0, 0, 0)] * (256 - len(palette))
    pix = [[int(127 * (1 - y / (h - 1)) * 0.6 + 127 * 0.4 * x / (w - 1)) for x in range(w)] for y in range(h)]
    # the seat, large, on the left
    big = Canvas(220, 220)
    seat(big, 220)
    for y in range(220):
        for x in range(220):
            p = big.px[y][x]
            if p[3]:
                pix[70 + y][40 + x] = 128 if p[:3] == DARK else 129
    # the name, in block letters, on two lines
    scale = 6
    for line, y0 in (("MORVA", 118), ("MANAGER", 178)):
        x0 = 300
        for ch in line:
            for gy, row in enumerate(FONT[ch]):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        for yy in range(scale):
                            for xx in range(scale):
                                pix[y0 + gy * scale + yy][x0 + gx * scale + xx] = 131
            x0 += 6 * scale
    for x in range(300, 552):
        for y in range(236, 240):
            pix[y][x] = 129
    indices = [pix[y][x] for y in range(h) for x in range(w)]
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    for r, g, b in palette:
        out += bytes((r, g, b))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0)
    out += lzw_gif_data(indices)
    out += b"\x3b"
    with open(path, "wb") as f:
        f.write(out)


def tone(path, freqs, duration=0.14, rate=22050):
    frames = bytearray()
    for f in freqs:
        n = int(duration * rate)
        for i in range(n):
            env = min(1.0, i / 200.0, (n - i) / 400.0)
            v = int(12000 * env * math.sin(2 * math.pi * f * i / rate))
            frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


if __name__ == "__main__":
    write_ico("app.ico", [app_icon(16), app_icon(32), app_icon(48)])
    write_ico("seat.ico", [seat_picture(128)])
    write_ico("source.ico", [source_picture(128)])
    for name in ("trajectory", "handling", "attitude", "effects"):
        write_ico(name + ".ico", [group_icon(name)])
    splash("splash.gif")
    tone("start.wav", [660, 880])   # resource 146, played when a run starts
    tone("stop.wav", [880, 660])    # resource 145, played when a run stops
