#!/usr/bin/python3
"""Offline tool: regenerates the pictures under tests/data once; not part of the build.

Needs Debian's python3-pil and python3-skimage (for the source photos). Run from anywhere:
    /usr/bin/python3 tests/data/generate_fixtures.py
"""
import os
import struct
import zlib

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
PHOTOS = "/usr/lib/python3/dist-packages/skimage/data"


def out(*parts):
    return os.path.join(HERE, *parts)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- photos
def photos():
    astronaut = Image.open(os.path.join(PHOTOS, "astronaut.png")).convert("RGB")
    astronaut.crop((30, 0, 430, 512)).save(out("portrait.jpg"), quality=85)
    coffee = Image.open(os.path.join(PHOTOS, "coffee.png")).convert("RGB")
    coffee.resize((480, 320), Image.LANCZOS).save(out("landscape.jpg"), quality=85)
    chelsea = Image.open(os.path.join(PHOTOS, "chelsea.png")).convert("RGB")
    chelsea.resize((240, 160), Image.LANCZOS).save(out("dpi300.jpg"), quality=85, dpi=(300, 300))

    flat = Image.new("RGB", (120, 80), (250, 250, 245))
    d = ImageDraw.Draw(flat)
    d.rectangle((0, 40, 119, 79), fill=(40, 90, 160))
    d.rectangle((30, 10, 89, 59), fill=(200, 60, 40))
    flat.save(out("flat.png"))


# ---------------------------------------------------------------- PNG by hand
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, rows, interlace=False, extra=b""):
    """rows: list of packed scanline bytes (without filter byte), full picture."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    bits = channels * depth
    raw = b""
    if not interlace:
        for r in rows:
            raw += b"\0" + r
    else:
        # Adam7: pick pixels of each pass; works for depth >= 8 only (enough here).
        assert depth >= 8
        bpp = bits // 8
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        for x0, y0, dx, dy in passes:
            for y in range(y0, height, dy):
                line = b"".join(rows[y][x * bpp:(x + 1) * bpp] for x in range(x0, width, dx))
                if line:
                    raw += b"\0" + line
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def rgb_rows(pixels, width, height):
    return [b"".join(bytes(pixels(x, y)) for x in range(width)) for y in range(height)]


def formats():
    # Known colours: each pixel's colour is a function of x, y so tests can recompute it.
    def colour(x, y):
        return ((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * 13 + y * 3 + 90) % 256)

    w, h = 11, 9
    rows = rgb_rows(colour, w, h)
    write(out("formats", "rgb_interlaced.png"), png(w, h, 2, 8, rows, interlace=True))
    rows16 = [b"".join(struct.pack(">HHH", *(c * 257 for c in colour(x, y))) for x in range(w)) for y in range(h)]
    write(out("formats", "rgb16.png"), png(w, h, 2, 16, rows16))
    rgba = [b"".join(bytes(colour(x, y)) + bytes([(x * 23) % 256]) for x in range(w)) for y in range(h)]
    write(out("formats", "rgba.png"), png(w, h, 6, 8, rgba))
    grey16 = [b"".join(struct.pack(">H", ((x * 20 + y) % 256) * 257) for x in range(w)) for y in range(h)]
    write(out("formats", "grey16.png"), png(w, h, 0, 16, grey16))
    # 1-bit grey, 10 x 2: bits 1010110011 / 0101001100
    bits = ["1010110011", "0101001100"]
    packed = [int(b.ljust(16, "0"), 2).to_bytes(2, "big") for b in bits]
    write(out("formats", "grey1.png"), png(10, 2, 0, 1, packed))
    # 4-bit palette of 3 colours with a transparent entry 1.
    plte = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))
    trns = chunk(b"tRNS", bytes([255, 0]))
    idx = [[(x + y) % 3 for x in range(6)] for y in range(3)]
    prow = [bytes((r[i] << 4) | r[i + 1] for i in range(0, 6, 2)) for r in idx]
    write(out("formats", "palette4_trns.png"), png(6, 3, 3, 4, prow, extra=plte + trns))

    # JPEG variants: 16 x 16 flat blocks so compression leaves them close to exact.
    blocks = [(230, 30, 40), (30, 200, 60), (20, 40, 220), (240, 240, 240)]
    im = Image.new("RGB", (32, 32))
    for i, c in enumerate(blocks):
        im.paste(c, ((i % 2) * 16, (i // 2) * 16, (i % 2) * 16 + 16, (i // 2) * 16 + 16))
    im.save(out("formats", "progressive.jpg"), quality=95, progressive=True)
    im.convert("L").save(out("formats", "grey.jpg"), quality=95)
    im.convert("CMYK").save(out("formats", "cmyk.jpg"), quality=95)
    # The same without its JFIF segment.
    grey = open(out("formats", "grey.jpg"), "rb").read()
    assert grey[2:4] == b"\xFF\xE0"
    write(out("formats", "nojfif.jpg"), grey[:2] + grey[4 + struct.unpack(">H", grey[4:6])[0]:])

    write(out("formats", "two_frames.gif"), interlaced_two_frames_gif())
    write(out("formats", "offset_frame.gif"), offset_gif())


def lzw_literal(indices, min_code=8):
    """GIF LZW stream that only emits literal codes (clearing before the code size grows)."""
    clear, end = 1 << min_code, (1 << min_code) + 1
    codes, n = [clear], 0
    for i in indices:
        if n == 254:
            codes.append(clear)
            n = 0
        codes.append(i)
        n += 1
    codes.append(end)
    acc = nbits = 0
    data = bytearray()
    for c in codes:
        acc |= c << nbits
        nbits += 9
        while nbits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        data.append(acc & 0xFF)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    return bytes([min_code]) + blocks + b"\0"


def interlaced_two_frames_gif():
    """Screen 5 x 11; frame 1 interlaced, pixel (x, y) = index (x + 2 y) % 4, index 1 transparent;
    frame 2 all index 3."""
    w, h = 5, 11
    head = b"GIF89a" + struct.pack("<HHBBB", w, h, 0x80 | 0x01, 0, 0)
    palette = bytes([10, 20, 30, 0, 0, 0, 200, 100, 50, 90, 180, 250])
    gce = b"\x21\xF9\x04\x01\x00\x00\x01\x00"
    order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, h, step)]
    first = [(x + 2 * y) % 4 for y in order for x in range(w)]
    frame1 = b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0x40) + lzw_literal(first)
    frame2 = b"\x21\xF9\x04\x00\x00\x00\x00\x00" + b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0) + \
        lzw_literal([3] * (w * h))
    return head + palette + gce + frame1 + frame2 + b"\x3B"


def offset_gif():
    """Screen 6 x 5, global palette; one 3 x 2 frame at (2, 1) with index 2 transparent."""
    head = b"GIF89a" + struct.pack("<HHBBB", 6, 5, 0x80 | 0x01, 0, 0)  # 4-colour global table
    palette = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9])
    gce = b"\x21\xF9\x04\x01\x00\x00\x02\x00"
    desc = b"\x2C" + struct.pack("<HHHHB", 2, 1, 3, 2, 0)
    pixels = [0, 1, 2, 3, 0, 1]
    return head + palette + gce + desc + lzw_literal(pixels) + b"\x3B"


# ---------------------------------------------------------------- broken corpus
def many_scans(repeats):
    """formats/progressive.jpg with its last scan (a luminance refinement) repeated: a
    progressive file of thousands of scans, each of which passes over the whole picture."""
    jpeg = open(out("formats", "progressive.jpg"), "rb").read()
    last_scan = jpeg.rindex(b"\xFF\xDA")
    return jpeg[:-2] + jpeg[last_scan:-2] * repeats + b"\xFF\xD9"


def broken():
    b = lambda name: out("broken", name)
    write(b("empty.jpg"), b"")
    write(b("garbage.png"), bytes((i * 73 + 41) % 256 for i in range(300)))
    write(b("html_page.jpg"), b"<html><head><title>Not found</title></head><body>404</body></html>\n")
    write(b("one_byte.bmp"), b"B")

    jpeg = open(out("dpi300.jpg"), "rb").read()
    write(b("truncated.jpg"), jpeg[:len(jpeg) * 2 // 5])
    write(b("truncated_in_header.jpg"), jpeg[:120])
    write(b("soi_then_garbage.jpg"), b"\xFF\xD8" + bytes((i * 31 + 7) % 256 for i in range(200)))
    # Entropy-coded data damaged in the middle: decodes with visible damage or fails cleanly.
    damaged = bytearray(jpeg)
    for i in range(len(damaged) // 2, len(damaged) // 2 + 64):
        damaged[i] = (damaged[i] * 7 + 13) % 256
    write(b("damaged_data.jpg"), bytes(damaged))
    # Frame header announcing 40000 x 40000.
    sof = jpeg.find(b"\xFF\xC0")
    bomb = bytearray(jpeg)
    bomb[sof + 5:sof + 9] = struct.pack(">HH", 40000, 40000)
    write(b("bomb.jpg"), bytes(bomb))

    flat = open(out("flat.png"), "rb").read()
    write(b("truncated.png"), flat[:len(flat) // 2])
    write(b("png_named.jpg"), flat)  # valid PNG behind a JPEG name
    bad_crc = bytearray(flat)
    bad_crc[29] ^= 0xFF  # IHDR CRC
    write(b("bad_crc.png"), bytes(bad_crc))
    tiny_idat = chunk(b"IDAT", zlib.compress(b"\0" * 16)) + chunk(b"IEND", b"")
    for name, (w, h) in {"bomb.png": (40000, 40000), "bomb_area.png": (20001, 20001)}.items():
        ihdr = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
        write(b(name), b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + tiny_idat)
    bad_zlib = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", b"\x78\x9c" + bytes(range(40))) + chunk(b"IEND", b"")
    write(b("bad_zlib.png"), bad_zlib)

    def bmp(width, height, bits=24, pixels=b"", header_size=40, colours=0, palette=b"", compression=0):
        off = 14 + header_size + len(palette)
        info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression, len(pixels), 0, 0,
                           colours, 0)[:header_size].ljust(header_size, b"\0")
        return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + info + palette + pixels

    write(b("many_scans.jpg"), many_scans(3000))
    good = bmp(5, 3, pixels=bytes(range(16)) * 3)
    write(b("truncated.bmp"), good[:len(good) - 20])
    write(b("bomb.bmp"), bmp(40000, 40000))
    write(b("bomb_area.bmp"), bmp(20001, -20001))
    write(b("int_min_height.bmp"), bmp(4, -2 ** 31))
    write(b("negative_width.bmp"), bmp(-4, 4, pixels=bytes(48)))
    write(b("zero_height.bmp"), bmp(4, 0))
    write(b("bad_header_size.bmp"), bmp(4, 4, pixels=bytes(48))[:14] + struct.pack("<I", 7) + bytes(60))
    write(b("bad_bit_count.bmp"), bmp(4, 4, bits=7, pixels=bytes(64)))
    write(b("offset_past_end.bmp"), b"BM" + struct.pack("<IHHI", 70, 0, 0, 100000) +
          struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0) + bytes(16))
    # RLE8 whose runs and moves overshoot the picture; palette of two with indexes beyond it.
    rle = bytes([200, 5, 0, 2, 250, 250, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1])
    write(b("rle_overrun.bmp"), bmp(4, 3, bits=8, pixels=rle, colours=2, palette=bytes(8), compression=1))
    write(b("rle_unterminated.bmp"), bmp(4, 3, bits=8, pixels=bytes([4, 1]), colours=2, palette=bytes(8),
                                          compression=1))

    gif = open(out("formats", "two_frames.gif"), "rb").read()
    write(b("truncated.gif"), gif[:60])
    write(b("no_picture.gif"), b"GIF89a" + struct.pack("<HHBBB", 4, 4, 0, 0, 0) + b"\x3B")
    write(b("bomb.gif"), b"GIF89a" + struct.pack("<HHBBB", 65535, 65535, 0, 0, 0) + b"\x2C" +
          struct.pack("<HHHHB", 0, 0, 65535, 65535, 0) + b"\x08\x02\x00\x01\x00\x3B")
    write(b("frame_only_header.gif"), b"GIF89a" + struct.pack("<HHBBB", 4, 4, 0, 0, 0) + b"\x2C" +
          struct.pack("<HHHHB", 0, 0, 4, 4, 0))


if __name__ == "__main__":
    photos()
    formats()
    broken()
