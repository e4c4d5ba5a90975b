#!/usr/bin/env python3
"""Writes a visit folder whose detail record is as large as asked, to measure the load's time and
memory against the size of its input:
  large_visit.py FOLDER BYTES [one-line]
  large_visit.py FOLDER COUNT tests
  large_visit.py FOLDER COUNT items
With "one-line" nearly all the bytes are in the single code line, which repeats a guidance item,
a code the scan passes over and filler, so the statement grows with the line. Otherwise half the
bytes are item texts (as many long text lines as a block holds) and half a code line of filler
with one item, so the readers and the scan carry the size and the statement stays short. With
"tests" the example visit's code line gets COUNT more test codes of two kinds, which the test
section merges into two rows: the merge carries the size. With "items" the code line names COUNT
distinct guidance items, each with its own text and index line: the statement has a row for each,
and every lookup of an item and every check of the statement carries the size."""
import os
import shutil
import sys

folder, size = sys.argv[1], int(sys.argv[2])
one_line = len(sys.argv) > 3 and sys.argv[3] == "one-line"
example = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "visit")
os.makedirs(folder, exist_ok=True)
for name in ("qor.ini", "meisai.txt", "dorvex.ini"):
    shutil.copy(os.path.join(example, name), folder)

if len(sys.argv) > 3 and sys.argv[3] == "tests":
    record = open(os.path.join(example, "meistemp"), "rb").read()
    tests = b"".join(b"#i1:26" if k % 2 == 0 else b"#i2:21" for k in range(size))
    record = record.replace(b"#K1", tests + b"#K1", 1)
    with open(os.path.join(folder, "meistemp"), "wb") as out:
        out.write(record)
    sys.exit(0)

header = open(os.path.join(example, "meistemp"), "rb").read().split(b"$%")[0]
name = "特定疾患療養管理料".encode("cp932")
if len(sys.argv) > 3 and sys.argv[3] == "items":
    texts = b"".join(name + str(k).encode() + b"\r\n 225\r\n" for k in range(size))
    index = b"".join(b"a" + str(2 * k + 1).encode() + b"\r\n" for k in range(size))
    codes = b"!20261214 #r01j:73:53" + b"".join(b"#a" + str(k + 1).encode() + b":1"
                                                for k in range(size))
    with open(os.path.join(folder, "meistemp"), "wb") as out:
        out.write(header + b"$%\r\n" + texts + b"&" + index + codes + b"\r\n")
    sys.exit(0)
if one_line:
    texts = name + b"\r\n 225\r\n"
    pattern = [b"#a1:225", b"#K1", b"000"]
else:
    block_lines = 290  # within the 300 lines an item block holds
    filler = b"x" * max(1, size // 2 // block_lines)
    texts = b"".join(name + filler + b"\r\n" for _ in range(block_lines - 1)) + b" 225\r\n"
    pattern = [b"#a1:225"] + [b"0" * 1000] * (size // 1000 + 1)  # the item once, then filler
index = b"&a1\r\n"
codes = bytearray(b"!20261214 #r01j:73:53")
i = 0
while len(codes) < size - len(header) - len(texts) - 16:
    codes += pattern[i % len(pattern)]
    i += 1
with open(os.path.join(folder, "meistemp"), "wb") as out:
    out.write(header + b"$%\r\n" + texts + index + bytes(codes) + b"\r\n")
