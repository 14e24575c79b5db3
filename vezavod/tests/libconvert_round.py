"""The round the independent-reader checks share: each source imported into a container and
exported to the destination format through libconvert.so, then compared by the caller.

Usage of a check: <check>.py <libconvert.so> <work folder> <source>...
"""
import ctypes
import os

FORMAT_SHELX = 7
FORMAT_CIF = 11
FORMAT_PDB = 12
FORMAT_CONTAINER = 32


def run(argv, source_format, destination_format, extension, compare):
    """source_format(path) names a source's format; compare(source, written) lists the problems.
    Returns the exit status: 1 when any source failed."""
    library = ctypes.CDLL(argv[1])
    convert = library.VezavodFile
    convert.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p]
    convert.restype = ctypes.c_int
    work = argv[2]
    os.makedirs(work, exist_ok=True)
    os.environ.setdefault("PELORIN_PROFILE", os.path.join(work, "profile"))
    failures = 0
    for source in argv[3:]:
        name = os.path.splitext(os.path.basename(source))[0]
        container = os.path.join(work, name + ".vsf")
        written = os.path.join(work, name + ".out" + extension)
        for path in (container, written):
            open(path, "w").close()
        imported = convert(source_format(source), FORMAT_CONTAINER, source.encode(), container.encode())
        exported = convert(FORMAT_CONTAINER, destination_format, container.encode(), written.encode())
        if imported < 1 or exported < 1:
            print(f"{source}: import {imported}, export {exported}")
            failures += 1
            continue
        problems = compare(source, written)
        for problem in problems[:20]:
            print(f"{source}: {problem}")
        failures += 1 if problems else 0
        print(f"{source}: {'differs' if problems else 'same'}")
    return 1 if failures else 0
