#!/usr/bin/env python3
"""Draws the datalogger animation 151 of the status bar: a printout strip.

Frames 5 to 12 (waiting): the strip rests and its cursor blinks. Frames 13
to 21 (a record arriving): lines of text run up the strip. Run from the
repository root; writes app/devices/resources/animations/151/NN.png.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "resources"))
from draw_resources import Canvas  # noqa: E402

PAPER = (250, 250, 240, 255)
EDGE = (90, 90, 90, 255)
INK = (20, 60, 150, 255)
CURSOR = (200, 40, 40, 255)
OUT = "app/devices/resources/animations/151"


def strip(cv):
    cv.rect(3, 1, 13, 13, PAPER)
    cv.frame(3, 1, 13, 13, EDGE)


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in range(22):
        cv = Canvas(16, 14)
        strip(cv)
        if f <= 12:
            for row in (3, 6):
                cv.rect(5, row, 11, row + 1, INK)
            if f % 2 == 0:
                cv.rect(5, 9, 7, 11, CURSOR)
        else:
            step = f - 13
            for k in range(3):
                y = 11 - ((step + 3 * k) % 9)
                if 2 <= y <= 11:
                    cv.rect(5, y, 5 + 2 + (k * 2 + step) % 5, y + 1, INK)
        cv.png(f"{OUT}/{f:02d}.png")


if __name__ == "__main__":
    main()
