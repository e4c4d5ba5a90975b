#!/usr/bin/env python3
"""Writes COUNT visit folders into OUT, each a seeded mutation of the example or of a fixture:
  mutate_visits.py OUT COUNT [SEED]
The mutations are the ones a redesign of the readers or the decoder could get wrong: names and
item texts with two-byte characters at every byte position, digits changed, lines doubled,
dropped or cut, code-line fragments moved, and bytes flipped. The same SEED gives the same
folders, so two builds can be compared dump for dump (scripts/dump-check.sh)."""
import os
import random
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
out, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)

bases = [os.path.join(root, "examples", "visit")]
fixtures = os.path.join(root, "tests", "fixtures", "visits")
bases += sorted(os.path.join(fixtures, name) for name in os.listdir(fixtures))
bases = [b for b in bases if os.path.isfile(os.path.join(b, "meistemp"))]

# Two-byte characters: kana, kanji, full-width digits and a few whose trail byte is an ASCII
# letter or '\\', the bytes a byte-counting cut or a code search can split.
wide = [c.encode("cp932") for c in "山田太郎花子薬錠剤注射処置検査画像ソ表能ー・１２３（）点円"]
ascii_ = [bytes([b]) for b in b"0123456789#:,;|abc "]


def two_byte_text(n):
    return b"".join(rng.choice(wide + ascii_) for _ in range(n))


def mutate(data):
    lines = data.split(b"\n")
    for _ in range(rng.randint(1, 4)):
        kind = rng.randrange(7)
        i = rng.randrange(len(lines))
        line = lines[i]
        if kind == 0:  # a text put into a line at any byte
            at = rng.randint(0, len(line))
            lines[i] = line[:at] + two_byte_text(rng.randint(1, 30)) + line[at:]
        elif kind == 1:  # digits changed
            lines[i] = bytes(rng.choice(b"0123456789") if b in b"0123456789" and rng.random() < 0.3
                             else b for b in line)
        elif kind == 2:
            lines.insert(i, line)
        elif kind == 3 and len(lines) > 2:
            del lines[i]
        elif kind == 4:
            lines[i] = line[: rng.randint(0, len(line))]
        elif kind == 5 and len(line) > 4:  # a fragment moved within the line
            a = rng.randrange(len(line))
            b = min(len(line), a + rng.randint(1, 12))
            piece, rest = line[a:b], line[:a] + line[b:]
            at = rng.randint(0, len(rest))
            lines[i] = rest[:at] + piece + rest[at:]
        elif kind == 6 and line:
            at = rng.randrange(len(line))
            lines[i] = line[:at] + bytes([rng.randrange(256)]) + line[at + 1:]
    return b"\n".join(lines)


os.makedirs(out, exist_ok=True)
for n in range(count):
    base = rng.choice(bases)
    folder = os.path.join(out, "%04d" % n)
    os.makedirs(folder, exist_ok=True)
    targets = rng.sample(["meisai.txt", "meistemp", "meistemp", "qor.ini", "dorvex.ini"],
                         rng.randint(1, 2))
    for name in sorted(os.listdir(base)):
        data = open(os.path.join(base, name), "rb").read()
        if name in targets:
            data = mutate(data)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        # The load waits for files changed a moment ago; these have stood still for a day.
        os.utime(os.path.join(folder, name), (1e9, 1e9))
