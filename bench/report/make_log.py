#!/usr/bin/env python3
"""Writes a large activity log in VEK's format for the benchmark.

Working days from 1 January 2012, 08:00 to 16:19 local time, one answer a
minute (200 distinct answers, some in cp1252), a quit marker after each day,
until the record count is reached: about 2.5 million records and 100 MB,
over some nineteen years.
"""
import datetime
import random
import sys

records = int(sys.argv[2]) if len(sys.argv) > 2 else 2_500_000
rng = random.Random(7)
words = ["Mail", "Meeting", "Programming", "Review", "Phone", "Planning", "Reading",
         "Writing", "Travel", "Support", "Testing", "Design", "Lunch", "Admin"]
answers = []
for i in range(200):
    text = "%s %d" % (words[i % len(words)], i)
    if i % 41 == 0:
        text = "K\xe4se " + text  # cp1252, as VEK.EXE writes it
    if i % 4 == 0:
        text = "p%d: %s" % (i % 23, text)  # "category: task"
    answers.append(text.encode("cp1252"))

days = "Mon Tue Wed Thu Fri Sat Sun".split()
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
day = datetime.date(2012, 1, 1)
written = 0
with open(sys.argv[1], "wb") as out:
    while written < records:
        if day.weekday() < 5:
            head = "%s %s %02d " % (days[day.weekday()], months[day.month - 1], day.day)
            tail = " %04d\t" % day.year
            lines = []
            answer = rng.choice(answers)
            for minute in range(8 * 60, 8 * 60 + 500):
                if written >= records:
                    break
                if rng.random() < 0.05:
                    answer = rng.choice(answers)
                stamp = "%s%02d:%02d:%02d%s" % (head, minute // 60, minute % 60, rng.randrange(60), tail)
                lines.append(stamp.encode("ascii") + answer + b"\r\n")
                written += 1
            stamp = "%s%02d:%02d:%02d%s" % (head, 16, 30, 0, tail)
            lines.append(stamp.encode("ascii") + b"-quit-\r\n\r\n")
            written += 1
            out.write(b"".join(lines))
        day += datetime.timedelta(days=1)
