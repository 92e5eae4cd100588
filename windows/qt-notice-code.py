#!/usr/bin/env python3
"""Which of Qt's DLLs and plugins hold the code that each of its attribution files covers.

    qt-notice-code.py CONFIGURED_BUILD SOURCE_TREE JOBS

CONFIGURED_BUILD is Qt configured (not built) from SOURCE_TREE with the options and toolchain of
the real build, with CMake's file API asked for the code model and the compile commands
exported. For each DLL the build makes, its code is that of its target and of the static
libraries linked into it, as CMake's code model has them for this configuration: the files the
targets list, and every file the compiler reads for them, asked of the compiler itself with the
build's own command line (-M -MG), so that a file included by a relative path (Qt includes some
third-party code that way) counts as well as one compiled on its own, and the files embedded as
resources. A file that another DLL's target lists (that module's own headers, read by every
module built on it) is that DLL's code, not this one's. An attribution file
(qt_attribution.json) covers the files its entries name by "Files" or "Path", else its whole
folder. Prints one line for each folder of an attribution file and each DLL holding code it
covers: the folder relative to SOURCE_TREE, a tab, the DLL relative to the build folder
(bin/Qt6Core.dll, plugins/platforms/qwindows.dll). A folder whose code no DLL holds has no line.
"""
import concurrent.futures
import glob
import json
import os
import re
import shlex
import subprocess
import sys


def code_model(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = json.load(open(sorted(glob.glob(os.path.join(reply, "index-*.json")))[-1]))
    model = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
    targets = {}
    for entry in model["configurations"][0]["targets"]:
        target = json.load(open(os.path.join(reply, entry["jsonFile"])))
        targets[target["id"]] = target
    return targets


def linked_in(target, targets):
    """The target and the static and object libraries whose code its artifact takes in."""
    found, todo = {}, [target]
    while todo:
        current = todo.pop()
        if current["id"] in found:
            continue
        found[current["id"]] = current
        for dependency in current.get("dependencies", []):
            other = targets[dependency["id"]]
            if other["type"] in ("STATIC_LIBRARY", "OBJECT_LIBRARY"):
                todo.append(other)
    return list(found.values())


def object_folder(target):
    return os.path.normpath(os.path.join(target["paths"]["build"], "CMakeFiles", target["name"] + ".dir")) + "/"


def files_read(entry):
    """The files the compiler reads for one compile command. A resource file that the build makes
    (.rcc/qrc_NAME.cpp) holds the files its .rcc/NAME.qrc, written at configure time, names; any
    other source that the build makes holds nothing of its own."""
    if not os.path.exists(entry["file"]):
        folder, name = os.path.split(entry["file"])
        qrc = os.path.join(folder, name[len("qrc_"):-len(".cpp")] + ".qrc")
        if os.path.basename(folder) != ".rcc" or not name.startswith("qrc_") or not os.path.exists(qrc):
            return set()
        return {os.path.realpath(path) for path in re.findall(r"<file[^>]*>([^<]+)</file>", open(qrc).read())}
    words = shlex.split(entry["command"])
    at = words.index("-o")
    words = [word for i, word in enumerate(words) if i not in (at, at + 1) and word != "-c"]
    run = subprocess.run(words + ["-M", "-MG"], cwd=entry["directory"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"qt-notice-code.py: the compiler could not read {entry['file']}: {run.stderr[:500]}")
    names = run.stdout.replace("\\\n", " ").split()[1:]  # after "object:"
    return {os.path.realpath(os.path.join(entry["directory"], name)) for name in names}


def covered(folder):
    """The files and folders an attribution file in the folder names, or the folder itself."""
    text = open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8").read()
    entries = json.loads(text, strict=False)  # some hold line breaks inside their texts
    paths = []
    for entry in entries if isinstance(entries, list) else [entries]:
        names = entry.get("Files", "").split() or ([entry["Path"]] if entry.get("Path") else [])
        named = [os.path.realpath(os.path.join(folder, name)) for name in names]
        # A name that is not there (a pattern, a file the tarball leaves out) stands for the folder.
        paths += named if named and all(os.path.exists(path) for path in named) else [os.path.realpath(folder)]
    return paths


def main():
    build, tree, jobs = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2]), int(sys.argv[3])
    targets = code_model(build)
    commands = []  # (object file, entry)
    for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
        words = shlex.split(entry["command"])
        if "-o" in words:  # not the resource compiler's
            commands.append((os.path.normpath(words[words.index("-o") + 1]), entry))
    dlls = [(artifact["path"], target) for target in targets.values()
            if target["type"] in ("SHARED_LIBRARY", "MODULE_LIBRARY")
            for artifact in target.get("artifacts", []) if artifact["path"].endswith((".dll", ".so"))]

    needed = {}
    for _, target in dlls:
        for part in linked_in(target, targets):
            needed[part["id"]] = part
    read = {}  # target id -> files
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for part in needed.values():
            folder = object_folder(part)
            mine = [entry for output, entry in commands if output.startswith(folder)]
            files = {os.path.realpath(os.path.join(tree, source["path"])) for source in part.get("sources", [])}
            for result in pool.map(files_read, mine):
                files |= result
            read[part["id"]] = files

    # The files each code target lists as its own.
    owners = {}
    for target in targets.values():
        if target["type"] in ("SHARED_LIBRARY", "MODULE_LIBRARY", "STATIC_LIBRARY", "OBJECT_LIBRARY"):
            for source in target.get("sources", []):
                owners.setdefault(os.path.realpath(os.path.join(tree, source["path"])), set()).add(target["id"])

    def code_of(target):
        parts = linked_in(target, targets)
        mine = {part["id"] for part in parts}
        files = set().union(*(read[part["id"]] for part in parts))
        return {file for file in files if owners.get(file, mine) & mine}

    code = {dll: code_of(target) for dll, target in dlls}
    attributions = sorted({os.path.dirname(path) for path in glob.glob(os.path.join(tree, "src", "**", "qt_attribution.json"), recursive=True)})
    for folder in attributions:
        paths = covered(folder)
        for dll, files in sorted(code.items()):
            if any(file == path or file.startswith(path + "/") for file in files for path in paths):
                print(f"{os.path.relpath(folder, tree)}\t{dll}")


if __name__ == "__main__":
    main()
