#!/usr/bin/env python3
"""Writes bench/RESULTS.md from the figures one scripts/bench run left in a folder.

Every figure stands beside the baseline measured in the same run, their ratio, its goal and
whether this run met it. A figure that is missing (a program that failed, a scenario that did
not run) is written as "not measured", never guessed.

    bench/write_results.py --folder DIR --commit ID --hard-limit N --idle-connections N
        --output bench/RESULTS.md
"""

import argparse
import json
import os
import platform


class Table:
    """One area's rows: figure, value, baseline, ratio, goal, result."""

    def __init__(self, title, note=""):
        self.title = title
        self.note = note
        self.rows = []

    def add(self, figure, value, baseline="—", ratio="—", goal="—", met=None):
        result = "—" if met is None else ("met" if met else "not met")
        if value is None:
            value, ratio, result = "not measured", "—", "not measured" if goal != "—" else "—"
        self.rows.append((figure, value, baseline, ratio, goal, result))

    def markdown(self):
        lines = [f"## {self.title}", ""]
        if self.note:
            lines += [self.note, ""]
        lines.append("| Figure | Value | Baseline (same run) | Ratio | Goal | Result |")
        lines.append("|---|---|---|---|---|---|")
        for row in self.rows:
            lines.append("| " + " | ".join(row) + " |")
        return "\n".join(lines) + "\n"


def read_json(folder, name):
    path = os.path.join(folder, name)
    try:
        with open(path) as file:
            return json.load(file)
    except (OSError, ValueError):
        return None


def benchmark_medians(folder, program):
    """The median of each benchmark of a Google Benchmark JSON file, by run name."""
    data = read_json(folder, program + ".json")
    if not data:
        return {}
    medians = {}
    for entry in data.get("benchmarks", []):
        if entry.get("aggregate_name", "median") != "median" or entry.get("error_occurred"):
            continue
        medians[entry["run_name"].replace("/real_time", "")] = entry
    return medians


def ratio(value, baseline):
    return value / baseline if value is not None and baseline else None


def fmt(value, digits=2):
    if value is None:
        return None
    if abs(value) >= 100:
        return f"{value:,.0f}"
    return f"{value:.{digits}f}"


def fmt_ratio(value):
    if value is None:
        return "—"
    if value < 0.01:
        return f"{value:.2g} (1/{1 / value:,.0f})"
    return f"{value:.2f}"


def rate(entry, counter, scale=1.0):
    return entry[counter] * scale if entry and counter in entry else None


def per_run(entry):
    """Time per iteration in the entry's own unit, e.g. '6.2 ms'."""
    if not entry:
        return None
    time = entry["real_time"] if "real_time" in entry.get("run_name", "") else entry["cpu_time"]
    return f"{fmt(time)} {entry['time_unit']}"


def with_rate(entry, counter, scale, unit):
    value = rate(entry, counter, scale)
    if value is None:
        return None
    return f"{fmt(value)} {unit} ({per_run(entry)})"


def machine(folder, hard_limit):
    cpu = "unknown"
    try:
        with open("/proc/cpuinfo") as file:
            cpu = next(line.split(":", 1)[1].strip() for line in file if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    memory = "unknown"
    try:
        with open("/proc/meminfo") as file:
            kib = int(next(line.split()[1] for line in file if line.startswith("MemTotal")))
            memory = f"{kib / 1024 / 1024:.1f} GiB"
    except (OSError, StopIteration):
        pass

    def text(name):
        try:
            with open(os.path.join(folder, name)) as file:
                return file.read().strip()
        except OSError:
            return "unknown"

    busy = ""
    try:
        busiest = max(float(text(name).split()[0]) for name in ("load-start", "load-end"))
        if busiest > (os.cpu_count() or 1):
            busy = (f" (above the {os.cpu_count()} cores: other work shared the machine, so "
                    "latencies here are longer than on a quiet one)")
    except (ValueError, IndexError):
        pass
    return [
        f"- Date: {text('date')}",
        f"- Machine: {cpu}, {os.cpu_count()} cores, {memory} memory, "
        f"{platform.system()} {platform.release()}; open-file hard limit {hard_limit}",
        f"- Load average (1, 5, 15 min): {text('load-start')} at the start, "
        f"{text('load-end')} at the end{busy}",
    ]


def transport_table(folder):
    table = Table("Transport", "A 10 MB message framed and reassembled in socket-sized reads, "
                  "and replies owed to a client that reads slowly (bench/transport_bench.cpp).")
    runs = benchmark_medians(folder, "transport_bench")
    memcpy = rate(runs.get("BM_Memcpy"), "bytes_per_second", 1e-6)
    baseline = with_rate(runs.get("BM_Memcpy"), "bytes_per_second", 1e-6, "MB/s") or "—"
    for name, figure, goal in (("BM_Framing", "Framing", None),
                               ("BM_Reassembly", "Reassembly", 0.25)):
        value = rate(runs.get(name), "bytes_per_second", 1e-6)
        share = ratio(value, memcpy)
        table.add(figure, with_rate(runs.get(name), "bytes_per_second", 1e-6, "MB/s"),
                  "memcpy " + baseline, fmt_ratio(share),
                  f"≥ {goal} of memcpy" if goal else "—",
                  None if goal is None or share is None else share >= goal)
    add_compared(table, runs, (
        ("A slow reader owed 10,000 replies, per reply sent", "BM_OwedReplies/10000",
         "BM_OwedReplies/1", "one reply owed", "items_per_second", 1e-3, "k replies/s"),))
    return table, runs


def add_compared(table, runs, rows):
    """Adds one row per (figure, benchmark, baseline benchmark, baseline label, counter, scale,
    unit): the benchmark's rate beside its baseline's and their ratio."""
    for figure, name, base, label, counter, scale, unit in rows:
        value = rate(runs.get(name), counter, scale)
        base_value = rate(runs.get(base), counter, scale)
        base_text = with_rate(runs.get(base), counter, scale, unit)
        table.add(figure, with_rate(runs.get(name), counter, scale, unit),
                  f"{label}: {base_text}" if base_text else "not measured",
                  fmt_ratio(ratio(value, base_value)))
    return table


def document_table(folder):
    table = Table("A long exam on the client",
                  "A generated 1,000-question, 200-trigger document (bench/document_bench.cpp), "
                  "each step beside the least any implementation must do with the same bytes.")
    return add_compared(table, benchmark_medians(folder, "document_bench"), (
        ("Loading it to the first question", "BM_LoadToFirstQuestion", "BM_SplitDocumentLines",
         "splitting it into lines", "bytes_per_second", 1e-6, "MB/s"),
        ("ScoreTest, every question answered", "BM_ScoreTest", "BM_SumWeights",
         "summing the weights", "items_per_second", 1e-6, "M questions/s"),
        ("Building its session text", "BM_BuildSessionText", "BM_CopySessionText",
         "copying the text", "bytes_per_second", 1e-6, "MB/s"),
        ("Parsing its session text", "BM_ParseSessionText", "BM_SplitSessionLines",
         "splitting the text into lines", "bytes_per_second", 1e-6, "MB/s"),
    ))


def milliseconds(entry):
    """An entry's time per iteration in milliseconds, or None."""
    if not entry:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry["real_time"] * scale


def quiz_window_table(folder):
    table = Table("The test window with a long exam",
                  "The real test window on Qt's offscreen platform, signed in to a fake server over "
                  "loopback, with the same 1,000-question document (bench/quiz_window_bench.cpp): "
                  "from the \"TestData\" message to the window's first paint, and from a click on "
                  "Next to the next paint. Each beside the core doing the same step without "
                  "widgets; the ratio is how many times the core's time the window takes.")
    runs = benchmark_medians(folder, "quiz_window_bench")
    for figure, name, base, label, goal in (
            ("\"TestData\" to the first paint", "BM_WindowTestDataToFirstPaint",
             "BM_CoreLoadToFirstQuestion", "the core loading it to question 1", 100),
            ("One Next to the next paint", "BM_WindowNextToPaint", "BM_CoreNextStep",
             "the core's part of a Next", 16)):
        value = milliseconds(runs.get(name + "/manual_time"))
        base_value = milliseconds(runs.get(base))
        table.add(figure, f"{fmt(value)} ms" if value is not None else None,
                  f"{label}: {per_run(runs.get(base))}" if base_value else "not measured",
                  fmt_ratio(ratio(value, base_value)), f"≤ {goal} ms",
                  None if value is None else value <= goal)
    return table


def script_table(folder):
    table = Table("Script work", "A runaway 17 KB document (bench/script_work_bench.cpp): the "
                  "work budget stops each dispatch; one pass over the same bytes is the baseline.")
    return add_compared(table, benchmark_medians(folder, "script_work_bench"), tuple(
        (figure, name, "BM_ScanDocumentBaseline", "one 17 KB scan", "items_per_second", 1,
         "runs/s")
        for name, figure in (("BM_TenStartTriggers17KB", "Ten start triggers, one dispatch"),
                             ("BM_TwoPeriodicTriggers15Ticks", "Two periodic triggers, 15 ticks"))))


def script_evaluation_table(folder):
    table = Table("Script evaluation", "A typical trigger condition and action "
                  "(bench/script_bench.cpp) beside a plain find-and-replace of a variable "
                  "reference.")
    return add_compared(table, benchmark_medians(folder, "script_bench"), tuple(
        (figure, name, "BM_FindReplaceBaseline", "find/replace", "items_per_second", 1e-3,
         "k runs/s")
        for name, figure in (("BM_Condition", "A condition"), ("BM_Action", "An action"))))


def durability_table(folder):
    table = Table("Durable commits", "Each score and session save is committed with "
                  "synchronous = FULL before the client is told it is kept "
                  "(bench/store_durability_bench.cpp, databases on the build folder's disk). "
                  "The bare loop inserts one row per transaction with the same pragmas.")
    runs = benchmark_medians(folder, "store_durability_bench")
    full = rate(runs.get("BM_BareInsertFull"), "items_per_second")
    full_text = with_rate(runs.get("BM_BareInsertFull"), "items_per_second", 1, "commits/s")
    baseline = f"bare loop, FULL: {full_text}" if full_text else "not measured"
    normal = rate(runs.get("BM_BareInsertNormal"), "items_per_second")
    table.add("Bare loop at synchronous = NORMAL (what FULL costs)",
              with_rate(runs.get("BM_BareInsertNormal"), "items_per_second", 1, "commits/s"),
              baseline, fmt_ratio(ratio(normal, full)))
    for name, figure in (("BM_RecordScore", "Score commit (RecordScore)"),
                         ("BM_SaveSession", "Session save (SaveSession)")):
        value = rate(runs.get(name), "items_per_second")
        share = ratio(value, full)
        table.add(figure, with_rate(runs.get(name), "items_per_second", 1, "commits/s"), baseline,
                  fmt_ratio(share))
    return table, runs


def load_run(folder, name):
    return read_json(folder, f"load-{name}.json")


def burst(run, side, name):
    for entry in (run or {}).get(side, {}).get("bursts", []):
        if entry["name"] == name:
            return entry
    return None


def read_profile(folder):
    """The io thread's functions from scripts/load --profile: (symbol, percent, kernel)."""
    try:
        with open(os.path.join(folder, "takers-profile.txt")) as file:
            lines = file.read().splitlines()
    except OSError:
        return None
    functions = []
    for line in lines:
        percent, _, rest = line.partition("%")
        kind, _, symbol = rest.strip().partition(" ")
        try:
            functions.append((symbol.strip(), float(percent), kind == "[k]"))
        except ValueError:
            continue
    return functions


def busiest_of_ours(functions):
    """The first function of the server's own code: the profile lists the busiest first."""
    for symbol, percent, kernel in functions or []:
        if not kernel and "orvane::" in symbol:
            return symbol, percent
    return None


def short_symbol(symbol, longest=90):
    """A symbol short enough for a table cell, with no bar to end the cell."""
    symbol = symbol.replace("|", "\\|")
    return symbol if len(symbol) <= longest else symbol[:longest - 1] + "…"


def profile_table(folder):
    table = Table("Where the io thread's time goes (10,000 takers)",
                  "perf samples of the server's io thread during the takers scenario, by "
                  "function, the ten busiest; [k] is the kernel (mostly the sockets' system "
                  "calls).")
    for symbol, percent, kernel in (read_profile(folder) or [])[:10]:
        table.add(("[k] " if kernel else "") + f"`{short_symbol(symbol)}`", f"{percent:.1f}%")
    return table


def run_latency(run, side, key="p99_ms"):
    return (run or {}).get(side, {}).get("latency", {}).get(key)


def run_rate(run, side):
    return (run or {}).get(side, {}).get("messages_per_second")


# The store scenarios of scripts/bench: the same takers on each way of keeping the data.
STORE_SCENARIOS = (("store-sqlite", "SQLite, 1 process"),
                   ("store-postgres-1", "PostgreSQL, 1 process"),
                   ("store-postgres-3", "PostgreSQL, 3 processes"))


def store_table(folder):
    table = Table("One database, one or three server processes",
                  "The same takers (the takers' mix, 1 message / 2 s each) on a fresh database in "
                  "each of three scenarios (scripts/load): a SQLite file served by one process, a "
                  "throw-away PostgreSQL cluster on the same machine served by one process, and "
                  "the same served by three, the takers spread over them in turn (`--postgres N`); "
                  "each beside the bare echo measured in its own scenario. Measurements, with no "
                  "goal. The message rate shows whether the servers kept up with what the takers "
                  "send (the echo takes all of it). The p99 is of the replies to NOOP and "
                  "Session->Save, and a Session->Save reply waits for its commit, so it shows what "
                  "a commit costs a reply: to a SQLite file on this disk, in a PostgreSQL "
                  "transaction over its Unix socket, and with three processes the same commits "
                  "spread over three processes' store threads. A p99 of some 1,400 replies on a "
                  "shared machine moves from run to run; read each beside its own echo.")
    for name, label in STORE_SCENARIOS:
        run = load_run(folder, name)
        takers = f"{run['takers']:,} takers, " if run else ""
        mps, echo_mps = run_rate(run, "server"), run_rate(run, "echo")
        signed = (run or {}).get("server", {}).get("signed_in")
        table.add(f"{takers}{label}: messages/s",
                  fmt(mps) and f"{fmt(mps)}/s ({signed:,} signed in)",
                  f"echo {fmt(echo_mps)}/s" if echo_mps else "not measured",
                  fmt_ratio(ratio(mps, echo_mps)))
        p99, echo_p99 = run_latency(run, "server"), run_latency(run, "echo")
        table.add(f"{takers}{label}: p99", fmt(p99) and f"{fmt(p99)} ms",
                  f"echo p99 {fmt(echo_p99)} ms" if echo_p99 is not None else "not measured",
                  fmt_ratio(ratio(p99, echo_p99)))
    return table


def hostile_table(folder):
    table = Table("Hostile connections from one address",
                  "bench/hostile_connections.py, over loopback, every connection from 127.0.0.1: "
                  "non-readers send \"Init\" and then NOOPs as fast as their sockets take them and "
                  "never read or sign in; in the hall, 250 connections trickle a byte a second "
                  "into a frame they never finish, each opened again as soon as it is closed, "
                  "while 8 classmates sign in one after another. Before this round 4 non-readers "
                  "took the server from 16 MB to 748 MB, which stayed after they closed, and 8 "
                  "of 8 classmates were closed before their greeting.")
    run = read_json(folder, "hostile_connections.json") or {}
    idle = run.get("idle_kib")
    mb = (lambda kib: kib and kib / 1024)
    count = run.get("non_readers", 200)
    table.add("Server RSS, idle", fmt(mb(idle)) and f"{fmt(mb(idle))} MB")
    for key, figure in (("peak_kib", f"{count} unsigned non-readers: server RSS at its highest"),
                        ("after_kib", f"{count} unsigned non-readers: server RSS after they closed")):
        value = run.get(key)
        table.add(figure, fmt(mb(value)) and f"{fmt(mb(value))} MB",
                  f"idle {fmt(mb(idle))} MB" if idle else "not measured",
                  fmt_ratio(ratio(value, idle)))
    slowest = run.get("slowest_sign_in_s")
    alone = run.get("slowest_alone_s")
    signed = run.get("signed_in")
    classmates = run.get("classmates", 8)
    table.add(f"The hall: {classmates} classmates behind {run.get('tricklers', 250)} trickling "
              "connections, the slowest sign-in",
              None if slowest is None else f"{slowest:.2f} s ({signed} of {classmates} signed in)",
              f"the same sign-ins, hall quiet: {alone:.2f} s" if alone else "not measured",
              fmt_ratio(ratio(slowest, alone)), "every one within 2 s",
              slowest is not None and slowest <= 2 and signed == classmates)
    return table


def load_tables(folder, idle_connections, transport_runs, durability_runs):
    proof = Table("Load (orvane-loadgen over loopback, the load program on the same machine)",
                  "Each scenario runs the same takers against a bare one-thread Asio echo server "
                  "speaking the same framing, then against orvane-server on a fresh database "
                  "(scripts/load). Latency is of replies to requests (NOOP, Session->Save; "
                  "Question# and TestState are reports nothing answers).")
    speed = Table("Speed goals of the next round (the server at the speed of a bare echo)",
                  "Measured in the same runs; rows the load program cannot measure yet say so.")

    takers = load_run(folder, "takers")
    p99, echo_p99 = run_latency(takers, "server"), run_latency(takers, "echo")
    proof.add("10,000 takers, 1 message / 2 s: p99", fmt(p99) and f"{fmt(p99)} ms",
              f"echo p99 {fmt(echo_p99)} ms" if echo_p99 is not None else "not measured",
              fmt_ratio(ratio(p99, echo_p99)), "≤ 20 ms", p99 is not None and p99 <= 20)
    mps, echo_mps = run_rate(takers, "server"), run_rate(takers, "echo")
    share = ratio(mps, echo_mps)
    proof.add("10,000 takers: messages/s", fmt(mps) and f"{fmt(mps)}/s",
              f"echo {fmt(echo_mps)}/s" if echo_mps else "not measured", fmt_ratio(share),
              "≥ 0.25 of the echo", share is not None and share >= 0.25)
    signed = (takers or {}).get("server", {}).get("signed_in")
    proof.add("10,000 takers: signed in", None if signed is None else f"{signed:,}", "—", "—",
              "all 10,000", signed is not None and signed >= 10000)
    scored = (takers or {}).get("server", {}).get("scored")
    echo_scored = (takers or {}).get("echo", {}).get("scored")
    proof.add("10,000 takers: scores confirmed within 10 s of the end",
              None if scored is None else f"{scored:,}",
              "—" if echo_scored is None else f"echo {echo_scored:,}", "—")

    idle = load_run(folder, "idle")
    rss = (idle or {}).get("server", {}).get("resident_mb")
    echo_rss = (idle or {}).get("echo", {}).get("resident_mb")
    idle_signed = (idle or {}).get("server", {}).get("signed_in")
    short = "" if idle_connections >= 20000 else \
        f" (the open-file limit allows {idle_connections:,}, not 20,000)"
    proof.add(f"{idle_connections:,} idle signed-in connections: server RSS{short}",
              fmt(rss) and f"{fmt(rss)} MB ({idle_signed:,} signed in)",
              f"echo {fmt(echo_rss)} MB" if echo_rss else "not measured",
              fmt_ratio(ratio(rss, echo_rss)), "≤ 200 MB",
              rss is not None and rss <= 200 and idle_signed == idle_connections)

    picture = load_run(folder, "picture")
    fetch = burst(picture, "server", "picture fetch")
    fetch_ms = (fetch or {}).get("sign_in_steps", {}).get("GetImage", {}).get("max_ms")
    echo_fetch = burst(picture, "echo", "picture fetch")
    echo_fetch_ms = (echo_fetch or {}).get("sign_in_steps", {}).get("GetImage", {}).get("max_ms")
    proof.add("5 MB picture under 1,000 takers: whole fetch",
              fmt(fetch_ms) and f"{fetch_ms / 1000:.2f} s",
              f"echo's one-line reply {fmt(echo_fetch_ms)} ms" if echo_fetch_ms else "—", "—",
              "≤ 0.5 s", fetch_ms is not None and fetch_ms <= 500)
    pic_p99, pic_echo = run_latency(picture, "server"), run_latency(picture, "echo")
    proof.add("5 MB picture: the 1,000 takers' p99", fmt(pic_p99) and f"{fmt(pic_p99)} ms",
              f"echo p99 {fmt(pic_echo)} ms" if pic_echo is not None else "not measured",
              fmt_ratio(ratio(pic_p99, pic_echo)), "≤ 50 ms",
              pic_p99 is not None and pic_p99 <= 50)

    logins = load_run(folder, "logins")
    login = burst(logins, "server", "password logins")
    echo_login = burst(logins, "echo", "password logins")
    seconds = (login or {}).get("seconds")
    proof.add("500 password logins from one address at once",
              None if login is None else f"{seconds:.1f} s ({login['signed_in']} signed in)",
              f"echo {echo_login['seconds'] * 1000:.1f} ms" if echo_login else "—", "—",
              "≤ 15 s", seconds is not None and seconds <= 15 and login["signed_in"] == 500)
    login_p99, login_echo = run_latency(logins, "server"), run_latency(logins, "echo")
    proof.add("500 logins: the other 1,000 takers' p99", fmt(login_p99) and f"{fmt(login_p99)} ms",
              f"echo p99 {fmt(login_echo)} ms" if login_echo is not None else "not measured",
              fmt_ratio(ratio(login_p99, login_echo)), "≤ 20 ms",
              login_p99 is not None and login_p99 <= 20)

    # The next round's goals, from the same figures.
    for connections in (100, 1000):
        for in_flight, goal in ((1, 0.9), (8, 0.6)):
            run = load_run(folder, f"noop-{connections}-{in_flight}")
            value, base = run_rate(run, "server"), run_rate(run, "echo")
            share = ratio(value, base)
            speed.add(f"NOOP rate, {connections:,} connections, {in_flight} in flight",
                      fmt(value) and f"{fmt(value)}/s",
                      f"echo {fmt(base)}/s" if base else "not measured", fmt_ratio(share),
                      f"≥ {goal} of the echo", share is not None and share >= goal)
    share = ratio(p99, echo_p99)
    speed.add("10,000 takers: p99 against the echo's", fmt(p99) and f"{fmt(p99)} ms",
              f"echo p99 {fmt(echo_p99)} ms" if echo_p99 is not None else "not measured",
              fmt_ratio(share), "≤ 1.5 × the echo", share is not None and share <= 1.5)
    memory = read_json(folder, "idle_connection_memory.json")
    per_connection = (memory or {}).get("per_connection_kib")
    speed.add("Resident memory per idle connection (bench/idle_connection_memory.py, "
              f"{(memory or {}).get('connections', 0)} connections)",
              fmt(per_connection) and f"{fmt(per_connection)} KiB", "—", "—", "≤ 10 KB",
              per_connection is not None and per_connection * 1.024 <= 10)
    idle_per_connection = rss * 1024 / idle_signed if rss and idle_signed else None
    speed.add(f"Server RSS per idle signed-in connection ({idle_connections:,}, whole RSS "
              "divided)", fmt(idle_per_connection) and f"{fmt(idle_per_connection)} KiB",
              f"echo {fmt(echo_rss * 1024 / idle_signed)} KiB" if echo_rss and idle_signed
              else "—", fmt_ratio(ratio(rss, echo_rss)), "≤ 10 KB",
              idle_per_connection is not None and idle_per_connection * 1.024 <= 10)
    full = rate(durability_runs.get("BM_BareInsertFull"), "items_per_second")
    for name, figure in (("BM_RecordScore", "Durable score commits"),
                         ("BM_SaveSession", "Durable session saves")):
        value = rate(durability_runs.get(name), "items_per_second")
        share = ratio(value, full)
        speed.add(figure, fmt(value) and f"{fmt(value)} commits/s",
                  f"bare FULL loop {fmt(full)} commits/s" if full else "not measured",
                  fmt_ratio(share), "≥ 0.7 of the bare loop", share is not None and share >= 0.7)
    verifies = None if login is None else login["signed_in"]
    speed.add("500 password sign-ins: none dropped",
              None if verifies is None else f"{verifies} of 500 signed in", "—", "—", "500 of 500",
              verifies == 500)
    # The bound: 500 verifies at the rate the server's own pool reached in password_bench.
    pool = benchmark_medians(folder, "password_bench").get("BM_VerifyOnThePool")
    pool_rate = rate(pool, "items_per_second")
    bound = 500 / pool_rate if pool_rate else None
    share = ratio(seconds, bound)
    speed.add("500 password sign-ins within 1.1 × the bound the hash cost sets",
              f"{seconds:.1f} s" if seconds is not None else None,
              f"500 / {fmt(pool_rate)} verifies/s on {pool['workers']:.0f} workers = "
              f"{bound:.1f} s" if bound else "not measured", fmt_ratio(share),
              "≤ 1.1 × the bound", share is not None and share <= 1.1 and verifies == 500)
    speed.add("500 logins: the other 1,000 takers' p99", fmt(login_p99) and f"{fmt(login_p99)} ms",
              f"echo p99 {fmt(login_echo)} ms" if login_echo is not None else "not measured",
              fmt_ratio(ratio(login_p99, login_echo)), "≤ 5 ms",
              login_p99 is not None and login_p99 <= 5)
    first_ms = (fetch or {}).get("sign_in_steps", {}).get("GetImage first data", {}).get("max_ms")
    speed.add("5 MB picture under 1,000 takers: first data frame after GetImage",
              fmt(first_ms) and f"{fmt(first_ms)} ms",
              f"echo's one-line reply {fmt(echo_fetch_ms)} ms" if echo_fetch_ms else "—",
              fmt_ratio(ratio(first_ms, echo_fetch_ms)), "≤ 5 ms",
              first_ms is not None and first_ms <= 5)
    busiest = busiest_of_ours(read_profile(folder))
    speed.add("10,000 takers: the io thread's busiest function of ours (perf samples)",
              busiest and f"{busiest[1]:.1f}% `{short_symbol(busiest[0])}`", "—", "—", "≤ 10%",
              busiest is not None and busiest[1] <= 10)
    memcpy = rate(transport_runs.get("BM_Memcpy"), "bytes_per_second")
    reassembly = rate(transport_runs.get("BM_Reassembly"), "bytes_per_second")
    share = ratio(reassembly, memcpy)
    speed.add("Reassembly of a 10 MB message", fmt(reassembly and reassembly * 1e-6) and
              f"{fmt(reassembly * 1e-6)} MB/s", f"memcpy {fmt(memcpy and memcpy * 1e-6)} MB/s",
              fmt_ratio(share), "≥ 0.35 of memcpy", share is not None and share >= 0.35)
    return proof, speed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", required=True)
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--hard-limit", default="unknown")
    parser.add_argument("--idle-connections", type=int, default=20000)
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    folder = arguments.folder

    transport, transport_runs = transport_table(folder)
    durability, durability_runs = durability_table(folder)
    proof, speed = load_tables(folder, arguments.idle_connections, transport_runs,
                               durability_runs)
    parts = [
        "# Benchmark results",
        "",
        "Generated by `make bench` (scripts/bench, then bench/write_results.py) from one run; "
        "do not edit by hand, run it again. Every figure stands beside a baseline measured in "
        "the same run on the same machine; the ratio is the figure divided by its baseline (for a "
        "latency or a memory size, how many times the baseline's), so ratios compare across "
        "machines and loads, while absolute figures are this machine's at this load.",
        "",
        f"- Commit: {arguments.commit} (the working tree as it was built)",
        *machine(folder, arguments.hard_limit),
        "",
        proof.markdown(),
        hostile_table(folder).markdown(),
        store_table(folder).markdown(),
        durability.markdown(),
        document_table(folder).markdown(),
        quiz_window_table(folder).markdown(),
        script_table(folder).markdown(),
        script_evaluation_table(folder).markdown(),
        transport.markdown(),
        speed.markdown(),
        profile_table(folder).markdown(),
    ]
    with open(arguments.output, "w") as file:
        file.write("\n".join(parts))


if __name__ == "__main__":
    main()
