"""What the memory benches read of a server process they started on loopback."""

import socket


def resident_kib(pid):
    """The process's resident memory in KiB, as /proc reports it."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS line")


def free_port():
    """A loopback port nothing listens on now, for the server to take."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]
