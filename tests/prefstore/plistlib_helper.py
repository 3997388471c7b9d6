#!/usr/bin/env python3
"""plistlib's side of the interoperability tests.

describe FILE   reads FILE with plistlib and prints its values as tagged JSON
write FILE      writes a sample property list with plistlib and prints its values the same way
"""
import base64
import datetime
import json
import plistlib
import sys


def describe(value):
    if isinstance(value, bool):
        return {"bool": value}
    if isinstance(value, int):
        return {"integer": value}
    if isinstance(value, float):
        return {"real": value}
    if isinstance(value, str):
        return {"string": value}
    if isinstance(value, bytes):
        return {"data": value.hex()}
    if isinstance(value, datetime.datetime):
        return {"date": value.strftime("%Y-%m-%dT%H:%M:%SZ")}
    if isinstance(value, dict):
        return {"dict": {key: describe(item) for key, item in value.items()}}
    if isinstance(value, list):
        return {"array": [describe(item) for item in value]}
    raise TypeError(type(value))


SAMPLE = {
    "VersionLastUsed": 191,
    "AutoVersionCheck": True,
    "Off": False,
    "Negative": -2147483648,
    "Largest": 2147483647,
    "Half": 0.5,
    "Third": 1.0 / 3,
    "Big": 1e20,
    "Tiny": -2.5e-7,
    "Name": "Grüße aus Köln — 日本語 ✓",
    "Blanks": "   ",
    "Tabs and line ends": "\t\n\t",
    "Markup": "<a href=\"x\">&amp;</a>",
    "Empty": "",
    "Ünïcödé key": "value",
    "When": datetime.datetime(2026, 12, 14, 9, 30, 0),
    "Epoch": datetime.datetime(1970, 1, 1, 0, 0, 0),
    "Bytes": bytes(range(256)) * 3,
    "NoBytes": b"",
    "Nested": {
        "Level2": {"Level3": {"Deep": [1, "two", 3.5, False, {"in": "array"}, [], {}]}},
        "List": ["a", "b", "c"],
    },
    "EmptyDict": {},
    "EmptyList": [],
}


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "describe":
        with open(path, "rb") as handle:
            value = plistlib.load(handle)
    elif command == "write":
        with open(path, "wb") as handle:
            plistlib.dump(SAMPLE, handle, fmt=plistlib.FMT_XML)
        value = SAMPLE
    else:
        raise SystemExit("unknown command " + command)
    json.dump(describe(value), sys.stdout)


if __name__ == "__main__":
    main()
