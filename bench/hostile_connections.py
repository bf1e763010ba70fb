#!/usr/bin/env python3
"""What hostile connections from one address cost the server and the classmates behind it.

Starts orvane-server over a fresh database in a temporary folder and runs two scenarios over
loopback, every connection from 127.0.0.1:

- non-readers: 200 connections that send "Init" and then NOOPs as fast as the socket takes
  them, never reading a reply and never signing in. The server's resident set is read while it
  is idle, at its highest while they run, and after they have closed.
- the hall: 250 connections that trickle a byte a second into a frame they never finish, each
  opened again as soon as the server closes it, while 8 classmates connect one after another
  and sign in; how long each takes from connecting to "Status->LoginSuccess".

Nothing is timed against a goal here; the figures go to bench/RESULTS.md beside the idle RSS.

    bench/hostile_connections.py --server build/src/server/orvane-server [--json FILE]
"""

import argparse
import json
import os
import selectors
import socket
import subprocess
import sys
import tempfile
import threading
import time

from server_process import free_port, resident_kib

PASSWORD = "hall pass 42"


def headers_frame(packet_id, code, param="", size=0):
    body = f"{code}\r\n{param}\r\n{size}\r\n"
    return f"<BEGIN HEADERS ID='{packet_id}' PART='0->{len(body)}'>\r\n{body}<END PACKET>\r\n"


def data_frame(packet_id, data):
    return f"<BEGIN PACKET ID='{packet_id}' PART='0->{len(data)}'>\r\n{data}\r\n<END PACKET>\r\n"


def wait_for_server(port):
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port)).close()
            return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("the server did not start")


def non_readers(port, pid, count, seconds):
    """Peak and final RSS with `count` connections that send and never read."""
    noops = "".join(headers_frame(f"c{n}", "NOOP") for n in range(2, 2002)).encode("latin-1")
    connections = []
    for _ in range(count):
        connection = socket.create_connection(("127.0.0.1", port))
        connection.setblocking(False)
        connection.send(headers_frame("c1", "Init").encode("latin-1"))
        connections.append(connection)
    peak = resident_kib(pid)
    closed = set()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for index, connection in enumerate(connections):
            if index in closed:
                continue
            try:
                connection.send(noops)
            except BlockingIOError:
                pass
            except OSError:
                closed.add(index)
        peak = max(peak, resident_kib(pid))
        time.sleep(0.05)
    during = resident_kib(pid)
    for connection in connections:
        connection.close()
    # The server returns freed memory a second after connections close.
    time.sleep(3)
    return {"peak_kib": peak, "end_kib": during, "after_kib": resident_kib(pid),
            "closed_by_server": len(closed)}


class Tricklers:
    """`count` connections that each send a byte a second of a frame they never finish, and
    are opened again as soon as the server closes them."""

    def __init__(self, port, count):
        self.port = port
        self.count = count
        self.stopping = False
        self.reopened = 0
        self.thread = threading.Thread(target=self.run)

    def open(self):
        connection = socket.create_connection(("127.0.0.1", self.port))
        connection.setblocking(False)
        return connection

    def run(self):
        selector = selectors.DefaultSelector()
        for _ in range(self.count):
            selector.register(self.open(), selectors.EVENT_READ)
        prefix = b"<BEGIN HEADERS ID='c1' PART='0->99'>\r\nTestList\r\n"
        position = 0
        next_byte = time.monotonic()
        while not self.stopping:
            for key, _ in selector.select(timeout=0.05):
                try:
                    gone = key.fileobj.recv(4096) == b""
                except BlockingIOError:
                    gone = False
                except OSError:
                    gone = True
                if gone:
                    selector.unregister(key.fileobj)
                    key.fileobj.close()
                    selector.register(self.open(), selectors.EVENT_READ)
                    self.reopened += 1
            if time.monotonic() >= next_byte:
                next_byte += 1
                byte = prefix[position % len(prefix):position % len(prefix) + 1]
                position += 1
                for key in list(selector.get_map().values()):
                    try:
                        key.fileobj.send(byte)
                    except OSError:
                        pass
        for key in list(selector.get_map().values()):
            key.fileobj.close()


def sign_in(port, name):
    """Seconds from connecting to "Status->LoginSuccess"; None when it never comes."""
    start = time.monotonic()
    try:
        connection = socket.create_connection(("127.0.0.1", port), timeout=20)
        frames = headers_frame("c1", "Init") + headers_frame("c2", "Login", "HALL/" + name,
                                                             len(PASSWORD))
        connection.sendall((frames + data_frame("c2", PASSWORD)).encode("latin-1"))
        received = b""
        while b"Status->LoginSuccess" not in received:
            chunk = connection.recv(65536)
            if not chunk:
                return None
            received += chunk
        connection.close()
        return time.monotonic() - start
    except OSError:
        return None


def classmates_sign_in(port, count):
    """Each classmate in turn, half a second apart, as a hall's students arrive."""
    times = []
    for n in range(1, count + 1):
        times.append(sign_in(port, f"class{n}"))
        time.sleep(0.5)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True)
    parser.add_argument("--non-readers", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--tricklers", type=int, default=250)
    parser.add_argument("--classmates", type=int, default=8)
    parser.add_argument("--json", help="also write the figures to this file")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        database = os.path.join(folder, "bench.db")
        environment = dict(os.environ, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder)
        subprocess.run([arguments.server, "init", "--db", database], check=True,
                       stdout=subprocess.DEVNULL, env=environment)
        for n in range(1, arguments.classmates + 1):
            subprocess.run([arguments.server, "--db", database, "user", "add", f"class{n}",
                            "--group", "Students"], input=PASSWORD + "\n", text=True,
                           check=True, stdout=subprocess.DEVNULL, env=environment)
        port = free_port()
        server = subprocess.Popen(
            [arguments.server, "serve", "--db", database, "--port", str(port), "--log-level",
             "off"], stdout=subprocess.DEVNULL, env=environment)
        try:
            wait_for_server(port)
            time.sleep(1)
            idle = resident_kib(server.pid)
            memory = non_readers(port, server.pid, arguments.non_readers, arguments.seconds)
            print(f"idle: {idle} KiB; with {arguments.non_readers} non-readers: peak "
                  f"{memory['peak_kib']} KiB; after they closed: {memory['after_kib']} KiB; "
                  f"closed by the server meanwhile: {memory['closed_by_server']}")

            # The same sign-ins with the hall quiet first: a sign-in's time is mostly its
            # password check, which is what this machine makes of it.
            alone = [seconds for seconds in classmates_sign_in(port, arguments.classmates)
                     if seconds is not None]
            tricklers = Tricklers(port, arguments.tricklers)
            tricklers.thread.start()
            time.sleep(3)
            signed = [seconds for seconds in classmates_sign_in(port, arguments.classmates)
                      if seconds is not None]
            tricklers.stopping = True
            tricklers.thread.join()
            print(f"hall: {len(signed)} of {arguments.classmates} signed in, slowest "
                  f"{max(signed) if signed else float('nan'):.3f} s (with the hall quiet "
                  f"{max(alone) if alone else float('nan'):.3f} s); tricklers reopened "
                  f"{tricklers.reopened} times")
            if arguments.json:
                with open(arguments.json, "w") as file:
                    json.dump({"idle_kib": idle, "non_readers": arguments.non_readers,
                               "seconds": arguments.seconds, **memory,
                               "tricklers": arguments.tricklers,
                               "classmates": arguments.classmates,
                               "signed_in": len(signed),
                               "slowest_sign_in_s": max(signed) if signed else None,
                               "slowest_alone_s": max(alone) if alone else None,
                               "reopened": tricklers.reopened}, file)
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
