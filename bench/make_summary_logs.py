#!/usr/bin/env python3
"""Writes the summary benchmarks' two logs, in the zone of TZ=UTC0:

    make_summary_logs.py TINY BIG BYTES

TINY: ten records today, a minute apart, ending two minutes ago. BIG: about
BYTES of records at one step over three decades, ending two minutes ago,
every record another answer than the one before, some of them beyond ASCII
(UTF-8). Used by bench/linux/summary.sh and bench/exe/run.sh --summary.
"""
import sys, time
tiny, big, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
answers = [s.encode("utf-8") for s in (
    "Programming", "Reading the morning mail", "Café with the team", "Straßenbahn",
    "日本語 lesson", "Meeting", "programming", "Review: parser", "Käse kaufen für Çağla")]
days = "Mon Tue Wed Thu Fri Sat Sun".split()
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
def stamp(t):
    g = time.gmtime(t)
    return "%s %s %02d %02d:%02d:%02d %04d" % (days[g.tm_wday], months[g.tm_mon - 1], g.tm_mday,
                                              g.tm_hour, g.tm_min, g.tm_sec, g.tm_year)
def records(first, step, count):
    return b"".join(stamp(first + i * step).encode("ascii") + b"\t" + answers[i % len(answers)] + b"\r\n"
                    for i in range(count))
now = int(time.time())
last = now - 120  # before now, so no total grows while the window is read
# Ten records today, a minute apart (the day's first minutes if it is young).
today = now - now % 86400
first = max(today, last - 9 * 60)
with open(tiny, "wb") as out:
    out.write(records(first, 60, min(10, (last - first) // 60 + 1)))
# Three decades at one step, so that the log holds about `size` bytes.
span = 30 * 36524 * 86400 // 100
per_record = sum(len(answers[i]) for i in range(len(answers))) / len(answers) + 24 + 3
count = int(size / per_record)
step = span // count
with open(big, "wb") as out:
    first = last - (count - 1) * step
    chunk = 100000
    for start in range(0, count, chunk):
        n = min(chunk, count - start)
        # Answers go round from the first record on.
        block = b"".join(stamp(first + (start + i) * step).encode("ascii") + b"\t" +
                         answers[(start + i) % len(answers)] + b"\r\n" for i in range(n))
        out.write(block)
print("big log: %d records, one every %d s, %s to %s" % (count, step, stamp(first), stamp(last)))
