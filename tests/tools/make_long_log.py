#!/usr/bin/env python3
"""Writes a diary of many years whose answer changes at almost every record:

    make_long_log.py LOG [RECORDS]

Working days from Monday 3 January 2000, 08:00, a record every 60 to 100
seconds until the count is reached (default 2.5 million: about 100 MB, 26
years), each day ended by a quit marker; now and then a Saturday of work, an
away or a pause marker. About 400 distinct answers, most "category: task",
some German in Windows-1252 (as VEK.EXE writes) and some in UTF-8, some
empty, two that try to be markup; a few common, most rare.
"""
import datetime
import itertools
import random
import sys

log = sys.argv[1]
records = int(sys.argv[2]) if len(sys.argv) > 2 else 2_500_000
rng = random.Random(16)
categories = ["Projekt Müller", "Kunde Bäcker", "Straßenbau", "Büro", "Support", "Entwicklung", "Vertrieb",
              "Schulung", "Review", "Meeting", "Größenprüfung", "Ausschuss", "Werkstatt", "Planung"]
tasks = ["Angebot", "Prüfung", "Telefonat", "Rückfrage", "Übersicht", "Entwurf", "Abnahme", "Korrektur",
         "Dokumentation", "Fehlersuche", "Messung", "Bestellung", "Reise", "Lesen"]
# The first ones are the common ones: markup, an empty answer, and one too
# long to fit a narrow window unbroken.
answers = [b"<script>window.pwned=1</script>", "\"Quotes\" & 'apostrophes'".encode(), b"",
           "Projekt-2026-0042/Überprüfung_der_Änderungsanträge_für_das_Gebäude_Süd".encode()]
for i in range(400 - len(answers)):
    text = "%s %d" % (tasks[i % len(tasks)], i)
    if i % 7 != 0:  # most with a category
        text = "%s: %s" % (categories[i % len(categories)], text)
    answers.append(text.encode("cp1252" if i % 3 else "utf-8"))
# A few common, most rare.
weights = list(itertools.accumulate(1.0 / (i + 1) ** 0.9 for i in range(len(answers))))

weekdays = "Mon Tue Wed Thu Fri Sat Sun".split()
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
day = datetime.date(2000, 1, 3)
written = 0
with open(log, "wb") as out:
    while written < records:
        work = day.weekday() < 5 or (day.weekday() == 5 and day.toordinal() % 9 == 0)
        if work:
            head = ("%s %s %02d " % (weekdays[day.weekday()], months[day.month - 1], day.day)).encode()
            tail = (" %04d\t" % day.year).encode()
            count = 368 if day.weekday() < 5 else 60
            picks = rng.choices(answers, cum_weights=weights, k=count)
            steps = [rng.randrange(60, 101) for _ in range(count)]
            marker_at = count // 2 if day.toordinal() % 11 == 0 else -1
            t = 8 * 3600
            lines = []
            for i in range(count):
                if written >= records:
                    break
                stamp = head + b"%02d:%02d:%02d" % (t // 3600, t // 60 % 60, t % 60) + tail
                if i == marker_at:
                    lines.append(stamp + (b"-away-" if day.toordinal() % 2 else b"-paused-") + b"\r\n\r\n")
                    t += 2400
                else:
                    lines.append(stamp + picks[i] + b"\r\n")
                t += steps[i]
                written += 1
            lines.append(head + b"%02d:%02d:%02d" % (t // 3600, t // 60 % 60, t % 60) + tail + b"-quit-\r\n\r\n")
            written += 1
            out.write(b"".join(lines))
        day += datetime.timedelta(days=1)
print("%s: %d records, %s to %s" % (log, written, datetime.date(2000, 1, 3), day - datetime.timedelta(days=1)))
