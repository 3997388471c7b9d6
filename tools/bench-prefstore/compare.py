#!/usr/bin/env python3
"""Times the preference store against python3's plistlib on the same files, in one run.

    tools/bench-prefstore/compare.py [BUILD_DIR]        (default: build)

1. plistlib writes a settings file of 10,000 keys (texts, integers, booleans, reals, dates,
   small byte buffers, a few nested dictionaries and collections).
2. bench-prefstore times LoadXML and SaveXML on it (and the same from and to text in memory);
   plistlib's load and dump (loads and dumps) are timed on the same file, in this process.
   SaveXML waits for the disk (fdatasync) before it renames the new file over the old one;
   plistlib.dump does not, so the in-memory rows compare the work itself.
3. A file of the same kind scaled to 10 MB is loaded once by bench-prefstore --peak-memory,
   which prints how far the peak resident size grew.
The goals: ours at least three times faster both ways, and the peak under five times the file.
"""
import datetime
import io
import json
import os
import plistlib
import statistics
import subprocess
import sys
import tempfile
import time


def settings(keys):
    values = {}
    for i in range(keys):
        kind = i % 10
        key = f"Setting{i:06d}"
        if kind in (0, 1, 2):
            values[key] = f"value number {i} — Grüße"
        elif kind in (3, 4):
            values[key] = i * 7 - 3000
        elif kind == 5:
            values[key] = i % 3 == 0
        elif kind == 6:
            values[key] = i / 7.0
        elif kind == 7:
            values[key] = datetime.datetime(2026, 1, 1) + datetime.timedelta(minutes=i)
        elif kind == 8:
            values[key] = bytes((i + n) % 256 for n in range(24))
        else:
            values[key] = {"Colour": "Red", "Day": i % 31, "List": [1, "two", False]}
    return values


def best_of(function, repeats):
    """Median seconds of one call over several timed rounds (like Google Benchmark's mean)."""
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def ours(bench, path):
    output = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true", path],
                            check=True, capture_output=True, text=True).stdout
    results = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[entry["time_unit"]]
            results[entry["run_name"]] = entry["real_time"] * scale
    return results


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    bench = os.path.join(build, "tools", "bench-prefstore", "bench-prefstore")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "Settings 10000.plist")
        data = settings(10000)
        with open(path, "wb") as handle:
            plistlib.dump(data, handle, sort_keys=False)
        size = os.path.getsize(path)

        mine = ours(bench, path)

        def plistlib_load():
            with open(path, "rb") as handle:
                plistlib.load(handle)

        target = os.path.join(folder, "dumped.plist")

        def plistlib_dump():
            with open(target, "wb") as handle:
                plistlib.dump(data, handle, sort_keys=False)

        with open(path, "rb") as handle:
            text = handle.read()
        theirs_load = best_of(plistlib_load, 15)
        theirs_dump = best_of(plistlib_dump, 15)
        theirs_loads = best_of(lambda: plistlib.loads(text), 15)
        theirs_dumps = best_of(lambda: plistlib.dumps(data, sort_keys=False), 15)

        big_path = os.path.join(folder, "Settings 10MB.plist")
        keys = 10000
        while True:
            buffer = io.BytesIO()
            plistlib.dump(settings(keys), buffer, sort_keys=False)
            if len(buffer.getvalue()) >= 10 * 1000 * 1000:
                break
            keys = int(keys * 10e6 / len(buffer.getvalue())) + 1000
        with open(big_path, "wb") as handle:
            handle.write(buffer.getvalue())
        big_size = os.path.getsize(big_path)
        peak = int(subprocess.run([bench, "--peak-memory", big_path], check=True,
                                  capture_output=True, text=True).stdout)

    def row(what, ours_s, theirs_s):
        ratio = theirs_s / ours_s
        verdict = "goal met" if ratio >= 3 else "GOAL MISSED"
        print(f"| {what} | {ours_s * 1e3:.2f} ms | {theirs_s * 1e3:.2f} ms | {ratio:.1f}x | {verdict} |")

    print(f"10,000-key file: {size / 1e6:.2f} MB")
    print("| operation | prefstore | plistlib | plistlib / prefstore | |")
    print("|---|---|---|---|---|")
    row("load: file to dictionary", mine["LoadFile"], theirs_load)
    row("save: dictionary to file (ours: atomic, with fdatasync)", mine["SaveFile"], theirs_dump)
    row("load: text in memory to dictionary", mine["LoadText"], theirs_loads)
    row("save: dictionary to text in memory", mine["ExportString"], theirs_dumps)
    print()
    factor = peak / big_size
    print(f"Peak memory loading a {big_size / 1e6:.1f} MB file ({keys} keys): "
          f"{peak / 1e6:.1f} MB = {factor:.1f} x the file "
          f"({'goal met' if factor < 5 else 'GOAL MISSED'}: under 5 x)")


if __name__ == "__main__":
    main()
