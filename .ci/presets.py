"""The workflow presets of a CMakePresets.json, read with json: their
names, the steps of each (its type, configure, build, test or package,
and the preset it runs), and the build tree of each that packages.

A build tree is the binaryDir of the workflow's configure preset, its own
or, as CMake takes it, the first that the presets it inherits from give,
relative to the source folder (build/NAME, or as its binaryDir has it,
with $env{VAR} from this environment).
"""

import json
import os
import pathlib
import re
import sys


class PresetsError(Exception):
    """Presets that this cannot read as CMake would."""


def read(path):
    path = pathlib.Path(path)
    try:
        presets = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        raise PresetsError(f"{path}: cannot read the presets: {error}") from None
    # Presets that another file holds would be left out without a word.
    if "include" in presets:
        raise PresetsError(f"{path} includes other files, which this does not read")
    return presets


def workflows(path):
    """The names of the workflow presets, in their order."""
    return [workflow["name"] for workflow in read(path).get("workflowPresets", [])]


def steps(path, name):
    """The steps of the workflow preset NAME, each (TYPE, PRESET); None
    where there is no such workflow preset."""
    for workflow in read(path).get("workflowPresets", []):
        if workflow["name"] == name:
            return [(step["type"], step["name"]) for step in workflow["steps"]]
    return None


def binary_dir(presets, name):
    """The binaryDir of configure preset NAME, its own or the first that
    the presets it inherits from give; "" where none does."""
    for preset in presets.get("configurePresets", []):
        if preset["name"] != name:
            continue
        if "binaryDir" in preset:
            return preset["binaryDir"]
        parents = preset.get("inherits", [])
        for parent in [parents] if isinstance(parents, str) else parents:
            found = binary_dir(presets, parent)
            if found:
                return found
        return ""
    return ""


def package_trees(path, environ=None):
    """(WORKFLOW, TREE) of each workflow preset that has a package step. A
    workflow whose build tree takes a variable that is unset or empty is
    left out, with a line on standard error that says so."""
    environ = os.environ if environ is None else environ
    presets = read(path)
    trees = []
    for workflow in presets.get("workflowPresets", []):
        kinds = [step["type"] for step in workflow["steps"]]
        if "package" not in kinds:
            continue
        configure = workflow["steps"][0]["name"]
        tree = binary_dir(presets, configure).replace("${presetName}", configure)
        tree = re.sub(r"^\$\{sourceDir\}/", "", tree)
        unset = [var for var in re.findall(r"\$env\{([^}]*)\}", tree) if not environ.get(var)]
        if unset:
            print(f"{workflow['name']}: left out, its build tree takes {unset[-1]}, which is "
                  "unset or empty", file=sys.stderr)
            continue
        tree = re.sub(r"\$env\{([^}]*)\}", lambda found: environ[found.group(1)], tree)
        if not re.fullmatch(r"build/[^ /]+", tree):
            raise PresetsError(f"{workflow['name']}: its build tree, \"{tree}\", is not a folder "
                               "of build/ whose name has no space")
        trees.append((workflow["name"], tree))
    return trees
