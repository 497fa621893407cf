#!/usr/bin/python3
"""Copies the game's assets into the folder the browser build packs, made small for download.

- PNG images are encoded again at their smallest: lossless, as a palette image where at most
  256 colours are used, with the row filters and zlib settings that give the fewest bytes.
  Every written image is decoded again and compared with the original's pixels.
- Fonts are cut down to the characters the game can draw (Latin, punctuation, arrows and
  every other character the assets or the sources hold); a font the sources never name is
  left out.
- JSON files are written without their indentation and spaces (the same values, keys in
  the same order).
- Documentation (*.md) is left out. The sounds (*.wav) go into SOUNDS_FILE instead, a tar
  archive of their paths under the assets folder, which the page fetches after its first
  frame so that the first download stays small. Everything else is copied as it is.

Usage: pack_web_assets.py ASSETS_DIR SOURCES_DIR OUT_DIR SOUNDS_FILE
Needs Debian's python3-numpy and python3-fonttools (scripts/setup.sh installs them).
"""

import json
import os
import shutil
import struct
import sys
import tarfile
import zlib

import numpy
from fontTools import subset as font_subset
from fontTools.ttLib import TTFont

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Characters every font keeps: printable ASCII, Latin-1, general punctuation, arrows, and
# the multiplication and division signs.
FONT_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x2190, 0x21FF), (0xD7, 0xD7), (0xF7, 0xF7)]
TEXT_SUFFIXES = (".json", ".txt", ".cpp", ".h")


# --- PNG -------------------------------------------------------------------------------------

def png_chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    offset = len(PNG_SIGNATURE)
    while offset < len(data):
        (length,) = struct.unpack(">I", data[offset:offset + 4])
        kind = data[offset + 4:offset + 8]
        yield kind, data[offset + 8:offset + 8 + length]
        offset += 12 + length


def paeth(left, up, up_left):
    estimate = left + up - up_left
    pa, pb, pc = numpy.abs(estimate - left), numpy.abs(estimate - up), numpy.abs(estimate - up_left)
    return numpy.where((pa <= pb) & (pa <= pc), left, numpy.where(pb <= pc, up, up_left))


def unfilter(raw, height, stride, bpp):
    rows = numpy.frombuffer(raw, dtype=numpy.uint8).reshape(height, stride + 1)
    out = numpy.zeros((height, stride), dtype=numpy.int32)
    previous = numpy.zeros(stride, dtype=numpy.int32)
    for y in range(height):
        kind, line = rows[y, 0], rows[y, 1:].astype(numpy.int32)
        if kind == 0:
            row = line
        elif kind == 2:
            row = (line + previous) & 0xFF
        else:
            # Sub, Average and Paeth depend on the row's own earlier bytes: one pixel at a time.
            row = numpy.zeros(stride, dtype=numpy.int32)
            for x in range(stride):
                left = row[x - bpp] if x >= bpp else 0
                up_left = previous[x - bpp] if x >= bpp else 0
                if kind == 1:
                    guess = left
                elif kind == 3:
                    guess = (left + previous[x]) >> 1
                elif kind == 4:
                    guess = int(paeth(numpy.int32(left), previous[x], numpy.int32(up_left)))
                else:
                    raise ValueError(f"unknown PNG row filter {kind}")
                row[x] = (line[x] + guess) & 0xFF
        out[y] = row
        previous = row
    return out.astype(numpy.uint8)


def decode_png(data):
    """The image as an array of RGBA pixels (height, width, 4)."""
    header, palette, alpha, idat = None, None, None, []
    for kind, body in png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = numpy.frombuffer(body, dtype=numpy.uint8).reshape(-1, 3)
        elif kind == b"tRNS":
            alpha = numpy.frombuffer(body, dtype=numpy.uint8)
        elif kind == b"IDAT":
            idat.append(body)
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 3: 1, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"unsupported PNG kind (depth {depth}, colour type {colour}, interlace {interlace})")
    pixels = unfilter(zlib.decompress(b"".join(idat)), height, width * channels, channels)
    pixels = pixels.reshape(height, width, channels)
    if colour == 3:
        table = numpy.full((len(palette), 4), 255, dtype=numpy.uint8)
        table[:, :3] = palette
        if alpha is not None:
            table[:len(alpha), 3] = alpha
        return table[pixels[:, :, 0]]
    if colour == 2:
        return numpy.concatenate([pixels, numpy.full((height, width, 1), 255, dtype=numpy.uint8)], axis=2)
    return pixels


def filtered_rows(rows, bpp):
    """Every filter's output for every row, as (5, height, stride) bytes."""
    current = rows.astype(numpy.int32)
    up = numpy.vstack([numpy.zeros((1, rows.shape[1]), dtype=numpy.int32), current[:-1]])
    left = numpy.hstack([numpy.zeros((rows.shape[0], bpp), dtype=numpy.int32), current[:, :-bpp]])
    up_left = numpy.hstack([numpy.zeros((rows.shape[0], bpp), dtype=numpy.int32), up[:, :-bpp]])
    guesses = [0, left, up, (left + up) >> 1, paeth(left, up, up_left)]
    return numpy.stack([(current - guess) & 0xFF for guess in guesses]).astype(numpy.uint8)


def filter_choices(rows, bpp):
    """Candidate filtered images: each filter for every row, and per row the filter whose
    output has the smallest sum of signed bytes (the usual heuristic)."""
    outputs = filtered_rows(rows, bpp)
    height = rows.shape[0]
    choices = [(numpy.full(height, kind, dtype=numpy.uint8), outputs[kind]) for kind in range(5)]
    cost = numpy.abs(outputs.astype(numpy.int8).astype(numpy.int32)).sum(axis=2)
    best = cost.argmin(axis=0)
    choices.append((best.astype(numpy.uint8), outputs[best, numpy.arange(height)]))
    for kinds, body in choices:
        yield numpy.hstack([kinds.reshape(-1, 1), body]).tobytes()


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def smallest_idat(rows, bpp):
    best = None
    for raw in filter_choices(rows, bpp):
        for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
            packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
            packed = packer.compress(raw) + packer.flush()
            if best is None or len(packed) < len(best):
                best = packed
    return best


def encode_png(rgba):
    height, width, _ = rgba.shape
    flat = rgba.reshape(-1, 4)
    colours, indices = numpy.unique(flat.view(numpy.uint32), return_inverse=True)
    candidates = [
        png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
        + png_chunk(b"IDAT", smallest_idat(rgba.reshape(height, width * 4), 4))
    ]
    if len(colours) <= 256:
        table = colours.view(numpy.uint8).reshape(-1, 4)
        # Opaque colours last, so the transparency table can stop before them.
        order = numpy.argsort(table[:, 3] == 255, kind="stable")
        table = table[order]
        remap = numpy.empty(len(order), dtype=numpy.uint8)
        remap[order] = numpy.arange(len(order), dtype=numpy.uint8)
        index_rows = remap[indices].reshape(height, width)
        translucent = int((table[:, 3] < 255).sum())
        chunks = png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
        chunks += png_chunk(b"PLTE", table[:, :3].tobytes())
        if translucent:
            chunks += png_chunk(b"tRNS", table[:translucent, 3].tobytes())
        candidates.append(chunks + png_chunk(b"IDAT", smallest_idat(index_rows, 1)))
    return PNG_SIGNATURE + min(candidates, key=len) + png_chunk(b"IEND", b"")


def pack_png(source, target):
    original = open(source, "rb").read()
    pixels = decode_png(original)
    packed = encode_png(pixels)
    if not numpy.array_equal(decode_png(packed), pixels):
        raise RuntimeError(f"{source}: the re-encoded image differs from the original")
    with open(target, "wb") as out:
        out.write(packed if len(packed) < len(original) else original)


# --- fonts -----------------------------------------------------------------------------------

def characters_in(folders):
    """Every non-ASCII character of the text files under `folders`."""
    found = set()
    for folder in folders:
        for directory, _, files in os.walk(folder):
            for name in files:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(directory, name), encoding="utf-8", errors="ignore") as text:
                        found.update(ord(c) for c in text.read() if ord(c) > 0x7E)
    return found


def pack_font(source, target, wanted):
    options = font_subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # FontForge's time stamps: nothing reads them.
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    available = set(font.getBestCmap())
    keep = wanted & available
    subsetter = font_subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(keep))
    subsetter.subset(font)
    font.save(target)
    missing = keep - set(TTFont(target).getBestCmap())
    if missing:
        raise RuntimeError(f"{source}: the cut-down font lost {sorted(missing)}")


def font_used(relative, sources):
    """A font is used when some source names it by its path without the suffix."""
    stem = os.path.splitext(relative)[0].replace(os.sep, "/")
    for directory, _, files in os.walk(sources):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(directory, name), encoding="utf-8", errors="ignore") as text:
                    if f'"{stem}"' in text.read():
                        return True
    return False


# --- sounds ----------------------------------------------------------------------------------

def pack_json(source, target):
    with open(source, encoding="utf-8") as readable:
        document = json.load(readable)
    with open(target, "w", encoding="utf-8") as writable:
        json.dump(document, writable, ensure_ascii=False, separators=(",", ":"))


def pack_sounds(assets, target):
    """The sounds as a plain tar (their ADPCM data barely compresses; the server's brotli or
    gzip takes what there is), with fixed owners and times so that a build is repeatable."""
    names = []
    for directory, _, files in os.walk(assets):
        names += [os.path.relpath(os.path.join(directory, name), assets) for name in files if name.endswith(".wav")]
    with tarfile.open(target, "w", format=tarfile.USTAR_FORMAT) as archive:
        for relative in sorted(names):
            entry = archive.gettarinfo(os.path.join(assets, relative), arcname=relative.replace(os.sep, "/"))
            entry.uid = entry.gid = entry.mtime = 0
            entry.uname = entry.gname = ""
            entry.mode = 0o644
            with open(os.path.join(assets, relative), "rb") as data:
                archive.addfile(entry, data)
    return os.path.getsize(target)


# --- the folder ------------------------------------------------------------------------------

def main():
    if len(sys.argv) != 5:
        sys.exit("usage: pack_web_assets.py ASSETS_DIR SOURCES_DIR OUT_DIR SOUNDS_FILE")
    assets, sources, out, sounds = sys.argv[1:]
    wanted = {code for low, high in FONT_RANGES for code in range(low, high + 1)}
    wanted |= characters_in([assets, sources])
    if os.path.isdir(out):
        shutil.rmtree(out)
    before = after = 0
    for directory, _, files in os.walk(assets):
        for name in sorted(files):
            source = os.path.join(directory, name)
            relative = os.path.relpath(source, assets)
            target = os.path.join(out, relative)
            if name.endswith((".md", ".wav")) or (name.endswith(".ttf") and not font_used(relative, sources)):
                before += os.path.getsize(source)
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if name.endswith(".png"):
                pack_png(source, target)
            elif name.endswith(".ttf"):
                pack_font(source, target, wanted)
            elif name.endswith(".json"):
                pack_json(source, target)
            else:
                shutil.copyfile(source, target)
            before += os.path.getsize(source)
            after += os.path.getsize(target)
    print(f"pack_web_assets: {before} bytes of assets packed as {after}, and {pack_sounds(assets, sounds)} "
          f"bytes of sounds in {os.path.basename(sounds)}")


if __name__ == "__main__":
    main()
