#!/usr/bin/env python3
"""Draws Marlog's pictures: icons, the busy animation, the splash bitmap.

Run from the repository root; writes PNG files under app/resources/ and
listkit/widgets/resources/ and the splash bitmap under app/resources/data/.
"""
import math
import os
import struct
import zlib


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(bg) for _ in range(w * h)]

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            a = c[3] / 255.0 if len(c) > 3 else 1.0
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = int(p[i] * (1 - a) + c[i] * a)
            p[3] = max(p[3], int(255 * a))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, t=1.0):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            self.disc(x, y, t / 2.0, c)

    def png(self, path):
        raw = b""
        for y in range(self.h):
            raw += b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def bmp24(self, path):
        row = (self.w * 3 + 3) // 4 * 4
        pixels = b""
        for y in range(self.h - 1, -1, -1):
            line = b"".join(bytes((p[2], p[1], p[0])) for p in self.px[y * self.w:(y + 1) * self.w])
            pixels += line + b"\x00" * (row - len(line))
        header = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        filehdr = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(filehdr + header + pixels)


FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
}


def text(cv, x, y, s, scale, c):
    for ch in s:
        glyph = FONT[ch]
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit == "1":
                    cv.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c)
        x += 6 * scale


NAVY = (20, 40, 120, 255)
SEA = (30, 110, 190, 255)
FOAM = (230, 240, 250, 255)
ORANGE = (240, 140, 30, 255)
GREEN = (40, 150, 70, 255)
GREY = (110, 110, 110, 255)
RED = (200, 40, 40, 255)
YELLOW = (250, 210, 40, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def draw_buoy(cv, s):
    """A mooring buoy on waves."""
    cv.disc(s * 0.5, s * 0.42, s * 0.24, ORANGE)
    cv.rect(s * 0.47, s * 0.08, s * 0.53, s * 0.2, GREY)
    cv.line(s * 0.5, s * 0.66, s * 0.5, s * 0.95, GREY, max(1, s / 16))
    for i in range(3):
        cv.line(s * (0.05 + i * 0.3), s * 0.72, s * (0.2 + i * 0.3), s * 0.66, SEA, max(1, s / 12))
        cv.line(s * (0.2 + i * 0.3), s * 0.66, s * (0.35 + i * 0.3), s * 0.72, SEA, max(1, s / 12))


def draw_download(cv, s):
    """A storage unit with an arrow down."""
    cv.rect(s * 0.15, s * 0.55, s * 0.85, s * 0.9, NAVY)
    cv.rect(s * 0.22, s * 0.62, s * 0.4, s * 0.72, YELLOW)
    cv.rect(s * 0.42, s * 0.08, s * 0.58, s * 0.35, GREEN)
    for i in range(int(s * 0.2)):
        cv.rect(s * 0.5 - s * 0.2 + i, s * 0.35 + i, s * 0.5 + s * 0.2 - i, s * 0.36 + i, GREEN)


def draw_wand(cv, s):
    cv.line(s * 0.2, s * 0.85, s * 0.7, s * 0.35, NAVY, max(1.5, s / 8))
    cv.disc(s * 0.75, s * 0.28, s * 0.12, YELLOW)
    for a in range(0, 360, 60):
        r = math.radians(a)
        cv.line(s * 0.75, s * 0.28, s * 0.75 + math.cos(r) * s * 0.22, s * 0.28 + math.sin(r) * s * 0.22, YELLOW, 1)


def draw_tools(cv, s):
    cv.rect(s * 0.1, s * 0.1, s * 0.9, s * 0.9, WHITE)
    cv.frame(s * 0.1, s * 0.1, s * 0.9, s * 0.9, NAVY, max(1, s // 16))
    pts = [(0.15, 0.75), (0.35, 0.45), (0.5, 0.6), (0.7, 0.25), (0.85, 0.35)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        cv.line(s * x0, s * y0, s * x1, s * y1, RED, max(1, s / 14))


def draw_list(cv, s):
    cv.rect(s * 0.1, s * 0.1, s * 0.9, s * 0.9, WHITE)
    cv.frame(s * 0.1, s * 0.1, s * 0.9, s * 0.9, NAVY, 1)
    cv.rect(s * 0.1, s * 0.1, s * 0.9, s * 0.25, SEA)
    for i in range(4):
        y = s * (0.35 + i * 0.14)
        cv.rect(s * 0.18, y, s * 0.82, y + max(1, s / 16), GREY)


def draw_stations(cv, s):
    cv.rect(s * 0.1, s * 0.15, s * 0.45, s * 0.4, YELLOW)
    cv.frame(s * 0.1, s * 0.15, s * 0.45, s * 0.4, NAVY, 1)
    cv.line(s * 0.25, s * 0.4, s * 0.25, s * 0.8, NAVY, 1)
    cv.line(s * 0.25, s * 0.6, s * 0.5, s * 0.6, NAVY, 1)
    cv.line(s * 0.25, s * 0.8, s * 0.5, s * 0.8, NAVY, 1)
    cv.disc(s * 0.65, s * 0.6, s * 0.1, ORANGE)
    cv.disc(s * 0.65, s * 0.8, s * 0.1, ORANGE)


def draw_bulb(cv, s):
    cv.disc(s * 0.5, s * 0.4, s * 0.28, YELLOW)
    cv.rect(s * 0.38, s * 0.66, s * 0.62, s * 0.9, GREY)
    cv.line(s * 0.38, s * 0.74, s * 0.62, s * 0.74, WHITE, 1)
    cv.line(s * 0.38, s * 0.82, s * 0.62, s * 0.82, WHITE, 1)


def draw_document(cv, s):
    cv.rect(s * 0.2, s * 0.1, s * 0.8, s * 0.9, WHITE)
    cv.frame(s * 0.2, s * 0.1, s * 0.8, s * 0.9, NAVY, 1)
    for i in range(4):
        y = s * (0.28 + i * 0.15)
        cv.rect(s * 0.3, y, s * 0.7, y + max(1, s / 16), SEA)


def draw_simple(cv, s, kind):
    """Toolbar pictures, 16 x 15."""
    if kind == "new":
        draw_document(cv, s)
    elif kind == "open":
        cv.rect(1, 5, 15, 14, YELLOW)
        cv.frame(1, 5, 15, 14, NAVY, 1)
        cv.rect(1, 3, 7, 5, YELLOW)
    elif kind == "save":
        cv.rect(1, 1, 15, 14, NAVY)
        cv.rect(4, 1, 12, 6, WHITE)
        cv.rect(4, 9, 12, 14, GREY)
    elif kind == "toggle":
        cv.rect(1, 1, 15, 14, WHITE)
        cv.frame(1, 1, 15, 14, NAVY, 1)
        cv.rect(1, 1, 6, 14, SEA)
    elif kind == "connect":
        cv.line(2, 12, 14, 3, NAVY, 2)
        cv.disc(3, 12, 2.5, GREEN)
        cv.disc(13, 3, 2.5, GREEN)
    elif kind == "logger":
        cv.rect(2, 2, 14, 13, GREY)
        cv.rect(4, 4, 12, 8, GREEN)
    elif kind == "enable":
        cv.disc(8, 7.5, 6, GREEN)
        cv.rect(7, 3, 9, 8, WHITE)
    elif kind == "speed":
        cv.line(2, 12, 8, 3, RED, 2)
        cv.line(8, 3, 14, 12, RED, 2)
        cv.line(8, 12, 11, 6, NAVY, 1.5)
    elif kind == "clock":
        cv.disc(8, 7.5, 6.5, NAVY)
        cv.disc(8, 7.5, 5.3, WHITE)
        cv.line(8, 7.5, 8, 3, BLACK, 1)
        cv.line(8, 7.5, 11, 9, BLACK, 1)
    elif kind == "erase":
        cv.line(3, 12, 12, 3, RED, 3)
        cv.rect(2, 12, 14, 14, GREY)
    elif kind == "check":
        cv.line(2, 8, 6, 12, GREEN, 2.5)
        cv.line(6, 12, 14, 2, GREEN, 2.5)
    elif kind == "station":
        draw_buoy(cv, 15)
    elif kind == "help":
        cv.disc(8, 7.5, 6.5, SEA)
        cv.rect(7, 10, 9, 12, WHITE)
        cv.line(6, 5, 8, 3.5, WHITE, 1.5)
        cv.line(8, 3.5, 10, 5, WHITE, 1.5)
        cv.line(10, 5, 8, 8.5, WHITE, 1.5)
    elif kind == "about":
        cv.disc(8, 7.5, 6.5, NAVY)
        cv.rect(7, 6, 9, 12, WHITE)
        cv.rect(7, 3, 9, 5, WHITE)


def main():
    app = "app/resources"
    kit = "listkit/widgets/resources"
    icons = {
        105: draw_stations, 112: draw_tools, 113: draw_list, 124: draw_download,
        125: draw_wand, 126: draw_tools, 128: draw_buoy,
    }
    for rid, fn in icons.items():
        for s in (16, 32):
            cv = Canvas(s, s)
            fn(cv, s)
            cv.png(f"{app}/icons/{rid}_{s}.png")
    for i, kind in enumerate(["new", "open", "save", "toggle", "connect", "logger", "enable", "speed",
                              "clock", "erase", "check", "station", "help", "about"]):
        cv = Canvas(16, 15)
        draw_simple(cv, 16, kind)
        cv.png(f"{app}/toolbar/{kind}.png")
    cv = Canvas(32, 32)
    draw_bulb(cv, 32)
    cv.png(f"{kit}/icons/159.png")
    # Busy animation 152: a wave crest running round a ring, 17 frames.
    for f in range(17):
        cv = Canvas(16, 14)
        for k in range(12):
            a = 2 * math.pi * k / 12 - math.pi / 2
            d = (k - f * 12 / 17) % 12
            shade = int(60 + 190 * (1 - d / 12))
            cv.disc(8 + math.cos(a) * 5, 7 + math.sin(a) * 5, 1.3, (20, 60, shade, 255))
        cv.png(f"{kit}/animations/152/{f:02d}.png")
    # Splash: sea, a buoy and the program name.
    w, h = 420, 240
    cv = Canvas(w, h, (255, 255, 255, 255))
    for y in range(h):
        t = y / h
        cv.rect(0, y, w, y + 1, (int(20 + 30 * t), int(60 + 70 * t), int(140 + 80 * t), 255))
    for x in range(0, w, 2):
        y = 170 + 6 * math.sin(x / 18.0)
        cv.rect(x, y, x + 2, h, (15, 50, 110, 255))
    cv.disc(330, 140, 30, ORANGE)
    cv.rect(326, 90, 334, 112, GREY)
    cv.line(330, 170, 330, 235, GREY, 2)
    text(cv, 30, 40, "MARLOG", 6, WHITE)
    text(cv, 32, 110, "DATA READING 7413", 2, FOAM)
    text(cv, 32, 135, "VERSION 1.00", 2, FOAM)
    cv.bmp24("app/resources/data/MarlogSplash.bmp")


if __name__ == "__main__":
    main()
