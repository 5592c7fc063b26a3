"""Writes the expectations of a reference script as JSON, to the file given as the only argument
(replaced in one step, so that a failed run leaves no half-written file) or to standard output."""
import json
import math
import os
import sys
import tempfile


def _check_finite(value):
    if isinstance(value, float) and not math.isfinite(value):
        raise ValueError(f"not a finite number: {value!r}")
    if isinstance(value, dict):
        for item in value.values():
            _check_finite(item)
    elif isinstance(value, (list, tuple)):
        for item in value:
            _check_finite(item)


def write(document, arguments):
    if len(arguments) > 1:
        sys.exit("usage: one optional argument, the JSON file to write")
    _check_finite(document)
    # Floats are written as the shortest text that reads back as the same double.
    text = json.dumps(document, ensure_ascii=False, indent=1, allow_nan=False) + "\n"
    if not arguments:
        sys.stdout.write(text)
        return
    target = os.path.abspath(arguments[0])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=os.path.dirname(target), prefix=".tmp-", suffix=".json")
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(temporary, target)
    except BaseException:
        os.unlink(temporary)
        raise
