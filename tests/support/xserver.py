"""An X server of a test's own, for the tests that drive the real program
from outside: Xvfb on a free display number, so such tests may run side by
side and beside the display the suite was started under."""

import os
import subprocess


class XServer:
    """An Xvfb server with one screen of that size; name is its display
    (":N") while the with block runs, and the server ends with it. Raises
    RuntimeError when the server does not start."""

    def __init__(self, screen="800x600x24"):
        self.screen = screen
        self.name = None

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen,
                                        "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        # The server writes the number and its line feed apart: closing the
        # pipe before the line feed would end it.
        text = b""
        while not text.endswith(b"\n"):
            piece = os.read(read, 32)
            if not piece:
                break
            text += piece
        os.close(read)
        number = text.decode().strip()
        if not number:
            self.server.kill()
            self.server.wait()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        return self

    def __exit__(self, *_):
        self.server.kill()
        self.server.wait()
