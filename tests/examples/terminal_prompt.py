#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""quorl-shell at a terminal, typed at as a person would, through a pseudo-terminal.

  terminal_prompt.py SHELL HAS_READLINE

Ctrl-C cancels the line being typed and the shell stays with its network; with
GNU Readline (HAS_READLINE 1), Tab completes node kinds, command words and paths.
"""

import os
import pty
import select
import sys
import time

PROMPT = b"quorl> "


class Terminal:
    def __init__(self, shell):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["QUORL_SHELL_HISTORY"] = ""  # keep no history file
            os.execv(shell, [shell])
        self.seen = b""

    def expect(self, text, timeout=10.0):
        """Reads until `text` appears after what was read before; fails after `timeout` s."""
        deadline = time.monotonic() + timeout
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                sys.exit(f"no {text!r} within {timeout} s; the terminal shows:\n{self.seen.decode(errors='replace')}")
            try:
                self.seen += os.read(self.fd, 4096)
            except OSError:  # the shell ended
                sys.exit(f"the shell ended before {text!r}:\n{self.seen.decode(errors='replace')}")
        self.seen = self.seen[self.seen.index(text) + len(text):]

    def type(self, keys):
        os.write(self.fd, keys)

    def finish(self):
        self.type(b"quit\r")
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)


def main():
    shell, has_readline = sys.argv[1], sys.argv[2] == "1"
    terminal = Terminal(shell)
    terminal.expect(PROMPT)
    if has_readline:
        terminal.type(b"add Root.s1 Math/ad\t\r")  # the kind completes to Math/add
        terminal.expect(b"added Root.s1 (Math/add)")
        terminal.expect(PROMPT)
        terminal.type(b"conn\t")  # the command word, with a blank after it
        terminal.expect(b"connect ")
        terminal.type(b"Root.s1.su\t\x15")  # the port path; Ctrl-U clears the line
        terminal.expect(b"Root.s1.sum")
    else:
        terminal.type(b"add Root.s1 Math/add\r")
        terminal.expect(b"added Root.s1 (Math/add)")
        terminal.expect(PROMPT)
    terminal.type(b"remove Root.s1")
    time.sleep(0.2)
    terminal.type(b"\x03")  # Ctrl-C: the line is dropped, the shell stays
    terminal.expect(PROMPT)
    terminal.type(b"tree\r")  # Root.s1 is still there
    terminal.expect(b"Root.s1")
    terminal.expect(PROMPT)
    status = terminal.finish()
    if status != 0:
        sys.exit(f"the shell ended with status {status}")


if __name__ == "__main__":
    main()
