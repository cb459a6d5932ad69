#!/usr/bin/env python3
"""Writes a large activity log of another shape than make_log.py's:

    make_busy_log.py LOG [RECORDS]

Every day of 26 years from 1 January 2000: working days every three minutes
from 07:00 to 22:00, weekends every four from 09:00 to 20:00, a quit marker
each night and now and then an away marker at noon; about 2.5 million
records and 130 MB. The answer changes at almost every record: about 400
distinct answers, most with a category ("Project: task"), German text, in
Windows-1252 as VEK.EXE writes it and some in UTF-8 (years of a Linux
machine), and empty answers. Seeded: the same bytes on every run.
"""
import datetime
import random
import sys

records = int(sys.argv[2]) if len(sys.argv) > 2 else 2_500_000
rng = random.Random(16)
projects = ["Müller GmbH", "Straßenbau Köln", "Bäckerei Schön", "Intern", "Kunde Öztürk", "Stadtwerke Fürth",
            "Verein", "Angebot Görlitz", "Weiß & Söhne", "Privat", "Schulung", "Hausverwaltung Ärger",
            "Brückenprüfung", "Dämmung Nord", "Gärtnerei Grün", "Buchhaltung", "Fuhrpark", "IT-Betreuung",
            "Zahnarztpraxis Dr. Kühn", "Rathaus Lüneburg"]
tasks = ["Besprechung", "Angebot schreiben", "Fehlersuche", "Prüfung der Unterlagen", "Telefonat",
         "Reisezeit", "E-Mails", "Planung", "Baustellenbegehung", "Rechnung prüfen", "Änderungen einarbeiten",
         "Dokumentation", "Übergabe", "Schätzung", "Termin vor Ort", "Zeichnungen", "Rückfragen",
         "Abnahme", "Nachbesserung", "Kostenaufstellung"]
plain = ["Mittagspause", "Kaffee", "Zeitung lesen", "Arzttermin", "Fortbildung", "Aufräumen", "Pause",
         "Einkauf für's Büro", "Weihnachtsfeier", "Überstunden abbauen", "Grübeln", "Lesen: Fachzeitschrift"]
texts = ["%s: %s" % (p, t) for p in projects for t in tasks]  # 400 with a category
rng.shuffle(texts)
texts = texts[:385] + plain + [""]
answers = []
for i, text in enumerate(texts):
    # Most in the Windows code page; every ninth as a Linux machine wrote it.
    answers.append(text.encode("utf-8" if i % 9 == 4 else "cp1252"))
empty = answers.index(b"")

days = "Mon Tue Wed Thu Fri Sat Sun".split()
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
day = datetime.date(2000, 1, 1)
written = 0
with open(sys.argv[1], "wb") as out:
    while written < records:
        head = "%s %s %02d " % (days[day.weekday()], months[day.month - 1], day.day)
        tail = " %04d\t" % day.year
        if day.weekday() < 5:
            start, end, step = 7 * 60, 22 * 60, 3
        else:
            start, end, step = 9 * 60, 20 * 60, 4
        lines = []
        answer = rng.choice(answers)
        away = rng.random() < 0.3
        for minute in range(start, end + 1, step):
            if written >= records:
                break
            if rng.random() < 0.97:
                answer = answers[empty] if rng.random() < 0.02 else rng.choice(answers)
            stamp = "%s%02d:%02d:%02d%s" % (head, minute // 60, minute % 60, rng.randrange(60), tail)
            lines.append(stamp.encode("ascii") + answer + b"\r\n")
            written += 1
            if away and minute // 60 == 12 and minute % 60 < step:
                seen = "%s%02d:%02d:%02d%s" % (head, minute // 60, minute % 60 + 1, 0, tail)
                lines.append(seen.encode("ascii") + b"-away-\r\n\r\n")
                written += 1
        stamp = "%s%02d:%02d:%02d%s" % (head, end // 60, end % 60 + 5, 0, tail)
        lines.append(stamp.encode("ascii") + b"-quit-\r\n\r\n")
        written += 1
        out.write(b"".join(lines))
        day += datetime.timedelta(days=1)
