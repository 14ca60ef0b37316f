#!/usr/bin/python3 -SB
"""A work folder: take(path, maker, wait) makes PATH an empty folder for
the tool MAKER to work in, marked as one with the file PATH/.work-folder.
A folder that holds that mark, or nothing at all, is emptied and reused.
Anything else at PATH (a link, a file, or a folder with things in it but
no mark) is someone else's: it is refused and left as it is, a Refused
with one line.

The mark is also a lock, held until the tool ends, so that two runs never
work in one folder: the second waits for the first up to WAIT seconds,
then is refused.

Run as a program, work_folder.py DIR MAKER [WAIT] is take() for a shell
test: it prints the folder's absolute path; the lock ends with it, as the
tests' own work folders hold none.
"""

import fcntl
import os
import shutil
import sys
import time

MARK = ".work-folder"


class Refused(Exception):
    pass


def take(path, maker, wait=0.0):
    """The folder's lock, an open file to keep open while it is used."""
    mark = os.path.join(path, MARK)
    if os.path.islink(path):
        raise Refused(f"{path} is a link: left as it is; give it a folder")
    if os.path.exists(path) and not os.path.isdir(path):
        raise Refused(f"{path} is not a folder: left as it is; give it a new folder")
    if os.path.islink(mark) or (os.path.exists(mark) and not os.path.isfile(mark)):
        raise Refused(f"{mark} is not a mark that {maker} made: left as it is")
    # A run puts its mark in first, so entries found beside no mark, with
    # no mark made since, are someone else's.
    if (os.path.isdir(path) and not os.path.exists(mark)
            and any(name != MARK for name in os.listdir(path)) and not os.path.exists(mark)):
        raise Refused(f"{path} holds files that {maker} did not make (no {mark}): left as "
                      "it is; give it a new folder, or empty this one")
    try:
        os.makedirs(path, exist_ok=True)
        lock = open(mark, "a+b")
    except OSError as error:
        raise Refused(f"cannot make the work folder {path}: {error.strerror}") from None
    end = time.monotonic() + wait
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            break
        except BlockingIOError:
            if time.monotonic() >= end:
                lock.close()
                raise Refused(f"{path} is in use by another run of {maker}"
                              f"{f' (waited {wait:g} s)' if wait else ''}: left as it is; "
                              "try again when it ends") from None
            time.sleep(0.05)
    try:
        if os.fstat(lock.fileno()).st_size == 0:
            lock.write(f"Made by {maker}, which empties this folder on each run.\n".encode())
            lock.flush()
        for name in os.listdir(path):
            if name != MARK:
                remove(os.path.join(path, name))
    except OSError as error:
        lock.close()
        raise Refused(f"cannot empty the work folder {path}: {error.strerror}") from None
    return lock


def remove(path):
    """PATH, a file, a link or a folder and all it holds, even one that a
    step left unsearchable."""
    if os.path.isdir(path) and not os.path.islink(path):
        def searchable(function, name, _info):
            os.chmod(os.path.dirname(name), 0o700)
            function(name)
        shutil.rmtree(path, onerror=searchable)
    else:
        os.unlink(path)


def main(argv):
    if len(argv) not in (2, 3) or not argv[0]:
        print("usage: work_folder.py DIR MAKER [WAIT]", file=sys.stderr)
        return 2
    path = os.path.abspath(argv[0])
    try:
        wait = float(argv[2]) if len(argv) == 3 else 0.0
    except ValueError:
        print(f"error: the wait {argv[2]} is not a number of seconds", file=sys.stderr)
        return 2
    try:
        take(path, argv[1], wait).close()
    except Refused as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
