"""Commands side by side, each a process of its own, run bounded
(tools/lib/bounded.py) in a thread of this one, and each ended when this
one stops.

Each command's standard input is the reading end of one pipe whose
writing end only this process holds: when it stops, or ends in any way,
the commands read its end, and one that watches its standard input
(watch) stops as an interrupt stops it, ending its own steps by
bounded.run.
"""

import os
import pathlib
import signal
import subprocess
import sys
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tools" / "lib"))
import bounded  # noqa: E402


class Side:
    def __init__(self):
        self.read_end, self.write_end = os.pipe()
        self.threads = []

    def start(self, argv, log, ended, env=None, cwd=None):
        """Runs ARGV, its output and standard error in the file LOG; calls
        ENDED with its bounded.Result, in its thread, once it has ended."""
        def run():
            with open(log, "ab") as out:
                result = bounded.run(argv, None, stdin=self.read_end, stdout=out,
                                     stderr=subprocess.STDOUT, env=env, cwd=cwd)
            ended(result)

        thread = threading.Thread(target=run)
        self.threads.append(thread)
        thread.start()

    def stop(self):
        """Every command reads the end of its input; waits for them."""
        if self.write_end is not None:
            os.close(self.write_end)
            self.write_end = None
        for thread in self.threads:
            thread.join()


def watch():
    """In a command of a Side: the end of standard input stops it as TERM
    does."""
    def wait():
        try:
            while os.read(0, 4096):
                pass
        except OSError:
            pass
        os.kill(os.getpid(), signal.SIGTERM)

    threading.Thread(target=wait, daemon=True).start()
