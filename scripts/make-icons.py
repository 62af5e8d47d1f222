#!/usr/bin/env python3
"""Writes the program's two window icons (32 x 32, 32-bit ICO): a rounded square with a
letter, blue "E" for the EFile edition and green "N" for the NetFile edition."""
import struct
import sys
from pathlib import Path

SIZE = 32
GLYPHS = {
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10101", "10011", "10001", "10001"],
}


def pixels(letter, colour):
    glyph = GLYPHS[letter]
    scale = 3
    gx0 = (SIZE - 5 * scale) // 2
    gy0 = (SIZE - 7 * scale) // 2
    radius = 6
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Rounded corners: outside the quarter circles is transparent.
            cx = min(max(x, radius), SIZE - 1 - radius)
            cy = min(max(y, radius), SIZE - 1 - radius)
            inside = (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
            if not inside:
                row.append((0, 0, 0, 0))
                continue
            gx, gy = (x - gx0) // scale, (y - gy0) // scale
            on = 0 <= gx < 5 and 0 <= gy < 7 and x >= gx0 and y >= gy0 and glyph[gy][gx] == "1"
            row.append((255, 255, 255, 255) if on else colour + (255,))
        rows.append(row)
    return rows


def ico(rows):
    xor = bytearray()
    for row in reversed(rows):  # bottom-up
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    and_mask = bytes(4 * SIZE)  # transparency comes from the alpha channel
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(and_mask),
                         0, 0, 0, 0)
    image = header + bytes(xor) + and_mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return icondir + entry + image


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "resources/images")
    out.mkdir(parents=True, exist_ok=True)
    (out / "efile-2022.ico").write_bytes(ico(pixels("E", (30, 90, 170))))
    (out / "netfile-2022.ico").write_bytes(ico(pixels("N", (30, 140, 70))))


if __name__ == "__main__":
    main()
