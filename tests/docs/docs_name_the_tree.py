#!/usr/bin/env python3
"""Every engine header and every folder under tests/, apps/ and
engine/platform/ is named in README.md or ARCHITECTURE.md, so a new one
cannot land undocumented.

A header counts as named when its file name (Ref.h) appears in either
document. A folder P/X counts as named when either document gives its path
(tests/box2d, apps/tobrix-sim/, engine/platform/web), or when the entry for
P/ in ARCHITECTURE.md's tree of the pieces lists X/ (tests/ lists its
folders that way, engine/platform/ its platforms one per line).

  docs_name_the_tree.py ROOT     checks the tree at ROOT; exit 1 naming what is missing
  docs_name_the_tree.py --self-test   checks that the rule finds a missing header and folder
"""
import os
import re
import sys
import tempfile

PARENTS = ("tests", "apps", "engine/platform")
HEADERS = "engine/include/engine"


def pieces_tree(architecture):
    """The lines of the first fenced block after the heading 'The pieces'."""
    heading = architecture.find("## The pieces")
    if heading < 0:
        return []
    start = architecture.find("```", heading)
    end = architecture.find("```", start + 3)
    if start < 0 or end < 0:
        return []
    return architecture[start + 3 : end].split("\n")


def tree_entry(lines, parent):
    """The text of the tree entry that starts with PARENT/ at the margin."""
    text, inside = [], False
    for line in lines:
        at_margin = bool(line) and not line[0].isspace()
        if at_margin:
            inside = line.startswith(parent + "/")
        if inside:
            text.append(line)
    return "\n".join(text)


def missing_names(root):
    def read(name):
        try:
            with open(os.path.join(root, name), encoding="utf-8") as f:
                return f.read()
        except OSError:
            return ""

    readme, architecture = read("README.md"), read("ARCHITECTURE.md")
    both = readme + "\n" + architecture
    tree = pieces_tree(architecture)
    missing = []

    header_dir = os.path.join(root, HEADERS)
    if os.path.isdir(header_dir):
        for name in sorted(os.listdir(header_dir)):
            if name.endswith(".h") and not re.search(r"(?<!\w)" + re.escape(name), both):
                missing.append(f"{HEADERS}/{name}")

    for parent in PARENTS:
        folder = os.path.join(root, parent)
        if not os.path.isdir(folder):
            continue
        entry = tree_entry(tree, parent)
        for name in sorted(os.listdir(folder)):
            if name.startswith(".") or not os.path.isdir(os.path.join(folder, name)):
                continue
            path = f"{parent}/{name}"
            by_path = re.search(re.escape(path) + r"(?![\w-])", both)
            by_entry = re.search(r"(?<![\w/-])" + re.escape(name) + "/", entry)
            if not by_path and not by_entry:
                missing.append(path + "/")
    return missing


def self_test():
    with tempfile.TemporaryDirectory(prefix="tobrix-docs-test-") as root:
        for folder in (
            "engine/include/engine",
            "tests/engine",
            "tests/box2d",
            "tests/new",
            "apps/tobrix-sim",
            "apps/tobrix-simple",
            "engine/platform/web",
            "engine/platform/quiet",
        ):
            os.makedirs(os.path.join(root, folder))
        for header in ("Ref.h", "Rule.h", "BoundedRecord.h"):
            open(os.path.join(root, "engine/include/engine", header), "w").close()
        with open(os.path.join(root, "README.md"), "w") as f:
            f.write("`Ref.h` and `engine/BoundedRecord.h`; `tests/box2d` compares; see apps/tobrix-sim/.\n")
        with open(os.path.join(root, "ARCHITECTURE.md"), "w") as f:
            f.write(
                "## The pieces\n\n```\nengine/platform/\n  web/   the page\ntests/   engine/, newer/\n"
                "apps/tobrix-sim/   runner\n```\nRules.h and MyRule.h\n"
            )
        found = missing_names(root)
        expected = ["engine/include/engine/Rule.h", "tests/new/", "apps/tobrix-simple/", "engine/platform/quiet/"]
        if sorted(found) != sorted(expected):
            print(f"self-test: found {found}, expected {expected}")
            return 1
    print("self-test: the missing header and folders were found, the named ones passed")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    missing = missing_names(argv[1])
    for path in missing:
        print(f"not named in README.md or ARCHITECTURE.md: {path}")
    if missing:
        print("name each in README.md's layout or ARCHITECTURE.md's pieces (or header table)")
        return 1
    print("every engine header and every folder under tests/, apps/ and engine/platform/ is named")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
