# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Random editing sessions of quorl-shell, from fixed seeds.

Each session is a script of random commands over a few names, saves and loads
included, every other one refusing loops (many fail, which is fine). It must
run without a crash; undoing everything must then give back the empty document
exactly, and redoing everything the document the script left with all its
undone edits redone, as dump, tree and dot print them.

Usage: random_sessions.py QUORL_SHELL FIRST_SEED END_SEED [LINES]
"""

import os
import random
import subprocess
import sys
import tempfile

KINDS = ["Math/add", "Math/multiply", "Color/mix", "Utility/constant", "Utility/color", "Math/clamp"]
NAMES = ["a", "b", "c", "d", "e", "f", "G", "H"]
PORTS = ["a", "b", "sum", "product", "result", "value", "amount", "min", "max", "x", "y"]
SHOW = ["echo ==state", "dump", "tree", "dot", "echo ==end"]


def random_script(rng, count):
    def node():
        inner = rng.choice(NAMES) + "." if rng.random() < 0.3 else ""
        return "Root." + inner + rng.choice(NAMES)

    def port():
        return node() + "." + rng.choice(PORTS)

    lines = []
    for _ in range(count):
        r = rng.random()
        if r < 0.2:
            parent = rng.choice(["Root", "Root.G", "Root.H", "Root.G.H"])
            lines.append(f"add {parent}.{rng.choice(NAMES)} {rng.choice(KINDS)}")
        elif r < 0.4:
            lines.append(f"connect {port()} {port()}")
        elif r < 0.45:
            lines.append(f"disconnect {port()} {port()}")
        elif r < 0.5:
            lines.append(f"disconnect-all {port()}")
        elif r < 0.55:
            lines.append(f"remove {node()}")
        elif r < 0.6:
            lines.append(f"rename {node()} {rng.choice(NAMES)}")
        elif r < 0.65:
            lines.append(f"make-compound {node()}")
        elif r < 0.72:
            chosen = " ".join("Root." + rng.choice(NAMES) for _ in range(rng.randint(1, 3)))
            lines.append(f"collapse {chosen} into {rng.choice(NAMES)}")
        elif r < 0.8:
            change = rng.choice([
                f"add-input {rng.choice(['x', 'y', 'a'])} float",
                f"add-output {rng.choice(['x', 'y', 'sum'])} float",
                f"rename {rng.choice(PORTS)} {rng.choice(['x', 'y', 'z'])}",
                f"delete {rng.choice(PORTS)}",
            ])
            lines.append(f"ports {rng.choice(['Root', 'Root.G', 'Root.H', 'Root.a', 'Root.b'])} {change}")
        elif r < 0.83:
            lines.append(rng.choice(["save session.json", "load session.json"]))
        elif r < 0.9:
            lines.append("undo")
        else:
            lines.append("redo")
    return lines


def run(shell, lines, options=()):
    # Each run saves and loads in a directory of its own, so that runs of one
    # script see the same files.
    with tempfile.TemporaryDirectory() as directory:
        result = subprocess.run([shell, "--keep-going", *options, "-"], input="\n".join(lines) + "\n",
                                capture_output=True, text=True, cwd=directory)
    if result.returncode not in (0, 1) or "Sanitizer" in result.stderr or "runtime error" in result.stderr:
        raise RuntimeError(f"quorl-shell ended with {result.returncode}:\n{result.stderr[-3000:]}")
    states = [chunk.split("==end\n")[0] for chunk in result.stdout.split("==state\n")[1:]]
    return states, result.stderr


def main():
    shell, first, end = os.path.abspath(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 120
    everything = count + 1  # more undos and redos than there can be edits
    empty = run(shell, SHOW)[0][0]
    failures = 0
    for seed in range(first, end):
        script = random_script(random.Random(seed), count)
        # Every other session lets connect close loops, the others have it refuse them.
        options = ["--allow-cycles"] if seed % 2 else []
        try:
            states, errors = run(shell, script + ["undo"] * everything + SHOW + ["redo"] * everything + SHOW, options)
            redone = run(shell, script + ["redo"] * everything + SHOW, options)[0][0]
        except RuntimeError as crash:
            print(f"seed {seed}: {crash}")
            failures += 1
            continue
        problems = [line for line in errors.splitlines() if "could not undo" in line or "could not redo" in line]
        if problems:
            print(f"seed {seed}: {problems[0]}")
        elif states[0] != empty:
            print(f"seed {seed}: undoing everything does not give back the empty document")
        elif states[1] != redone:
            print(f"seed {seed}: redoing everything does not give back the document of the script")
        else:
            continue
        failures += 1
    print(f"{end - first} sessions, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
