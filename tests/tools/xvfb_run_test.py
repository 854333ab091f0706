#!/usr/bin/env python3
"""Runs tools/xvfb_run.sh as the test commands run it: servers started at the same moment each get
a display of their own, the command's status and the server's arguments pass through, only a
client with the server's cookie gets in, and a signal to the script ends its command, its server
and its files."""

import os
import signal
import subprocess
import tempfile
import time
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(SOURCE, "tools", "xvfb_run.sh")
DEADLINE = 120


def processes_naming(text):
    """Pids of the processes whose command line holds the text."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if text.encode() in f.read():
                    found.append(int(pid))
        except OSError:
            pass
    return found


class XvfbRunTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.env = dict(os.environ, TMPDIR=self.tmp.name)
        self.env.pop("DISPLAY", None)
        self.env.pop("XAUTHORITY", None)

    def tearDown(self):
        for pid in processes_naming(self.tmp.name):
            os.kill(pid, signal.SIGKILL)
        self.tmp.cleanup()

    def run_script(self, *args):
        return subprocess.run([SCRIPT, *args], env=self.env, capture_output=True, text=True,
                              timeout=DEADLINE)

    def test_runs_started_together_each_get_their_own_server(self):
        # Each command holds its display until all have answered, so none could share one.
        runs = [subprocess.Popen([SCRIPT, "sh", "-c", "xdpyinfo >/dev/null && echo $DISPLAY && "
                                  "sleep 1 && xdpyinfo >/dev/null"],
                                 env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 text=True) for _ in range(8)]
        displays = []
        for run in runs:
            out, err = run.communicate(timeout=DEADLINE)
            self.assertEqual(run.returncode, 0, err)
            displays.append(out.strip())
        self.assertEqual(len(set(displays)), len(displays), displays)
        self.assertEqual(os.listdir(self.tmp.name), [])

    def test_status_and_server_arguments_pass_through(self):
        cases = [
            (["sh", "-c", "exit 3"], 3, ""),
            (["-s", "-screen 0 800x600x24", "sh", "-c", "xdpyinfo | grep dimensions"], 0,
             "800x600 pixels"),
            (["sh", "-c", "xdpyinfo | grep dimensions"], 0, "dimensions"),
        ]
        for args, status, text in cases:
            with self.subTest(args=args):
                run = self.run_script(*args)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertIn(text, run.stdout)

    def test_the_command_takes_ctrl_c_and_quit(self):
        # As a command run in the foreground gets them, whatever a script's background gets.
        through = self.run_script("sed", "-n", "s/^SigIgn:[[:space:]]*//p", "/proc/self/status")
        self.assertEqual(through.returncode, 0, through.stderr)
        ignored = int(through.stdout, 16)
        self.assertEqual(ignored & (1 << (signal.SIGINT - 1)), 0, "SIGINT ignored")
        self.assertEqual(ignored & (1 << (signal.SIGQUIT - 1)), 0, "SIGQUIT ignored")

    def test_refused_server_arguments_fail_with_the_servers_words(self):
        run = self.run_script("-s", "-no-such-option", "true")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("-no-such-option", run.stderr)
        self.assertEqual(os.listdir(self.tmp.name), [])

    def test_a_client_without_the_cookie_is_refused(self):
        run = self.run_script("sh", "-c", "xdpyinfo >/dev/null || exit 1; "
                              "XAUTHORITY=/nonexistent xdpyinfo >/dev/null 2>&1 && exit 2; exit 0")
        self.assertEqual(run.returncode, 0, "with the cookie 1, without it 2: "
                         f"{run.returncode} {run.stderr}")

    def test_a_terminated_run_ends_its_command_server_and_files(self):
        run = subprocess.Popen([SCRIPT, "sh", "-c", "echo $$; exec sleep 600"], env=self.env,
                               stdout=subprocess.PIPE, text=True)
        command = int(run.stdout.readline())
        self.assertTrue(processes_naming(self.tmp.name), "the server names its files")
        run.send_signal(signal.SIGTERM)
        self.assertEqual(run.wait(timeout=DEADLINE), 143)
        deadline = time.monotonic() + DEADLINE
        while processes_naming(self.tmp.name) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(processes_naming(self.tmp.name), [])
        self.assertFalse(os.path.exists(f"/proc/{command}"), "the command ended")
        self.assertEqual(os.listdir(self.tmp.name), [])


if __name__ == "__main__":
    unittest.main()
