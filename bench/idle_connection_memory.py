#!/usr/bin/env python3
"""Resident memory of the server per idle connection.

Starts orvane-server over a fresh database in a temporary folder, opens N connections over
loopback that each send "Init", read the greeting and then stay silent, and reports how much the
server's resident set grew per connection. The figure is a ratio of two readings of the same
process, so it holds on any machine; nothing here is timed.

    bench/idle_connection_memory.py --server build/orvane-server [--connections 800]
        [--setting key=value ...] [--json FILE]

--setting adds a line to the server's settings file (for example to raise a per-address limit,
since every connection here comes from 127.0.0.1).
"""

import argparse
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

from server_process import free_port, resident_kib


def headers_frame(packet_id, code):
    body = code + "\r\n\r\n0\r\n"
    return f"<BEGIN HEADERS ID='{packet_id}' PART='0->{len(body)}'>\r\n{body}<END PACKET>\r\n"


def greet(port):
    connection = socket.create_connection(("127.0.0.1", port))
    connection.sendall(headers_frame("c1", "Init").encode("latin-1"))
    received = b""
    connection.settimeout(15)
    while b"<END PACKET>" not in received:
        chunk = connection.recv(4096)
        if not chunk:
            raise RuntimeError("the server closed a connection while greeting it")
        received += chunk
    return connection


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True)
    parser.add_argument("--connections", type=int, default=800)
    parser.add_argument("--setting", action="append", default=[])
    parser.add_argument("--json", help="also write the figures to this file")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        database = os.path.join(folder, "bench.db")
        settings = os.path.join(folder, "server.toml")
        with open(settings, "w") as file:
            file.write(f"max_connections = {arguments.connections + 100}\n")
            for setting in arguments.setting:
                file.write(setting + "\n")
        environment = dict(os.environ, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder)
        subprocess.run([arguments.server, "init", "--db", database], check=True,
                       stdout=subprocess.DEVNULL, env=environment)
        port = free_port()
        server = subprocess.Popen(
            [arguments.server, "serve", "--db", database, "--config", settings, "--port",
             str(port), "--log-level", "off"],
            stdout=subprocess.DEVNULL, env=environment)
        try:
            connections = []
            for _ in range(50):
                try:
                    connections.append(greet(port))
                    break
                except OSError:
                    time.sleep(0.1)
            if not connections:
                raise RuntimeError("the server did not start")
            before = resident_kib(server.pid)
            for _ in range(arguments.connections):
                connections.append(greet(port))
            after = resident_kib(server.pid)
            per_connection = (after - before) * 1024 / arguments.connections
            print(f"idle connections: {arguments.connections}")
            print(f"server resident before: {before} KiB, after: {after} KiB")
            print(f"resident per idle connection: {per_connection / 1024:.1f} KiB")
            if arguments.json:
                with open(arguments.json, "w") as file:
                    json.dump({"connections": arguments.connections, "before_kib": before,
                               "after_kib": after, "per_connection_kib": per_connection / 1024},
                              file)
            for connection in connections:
                connection.close()
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
