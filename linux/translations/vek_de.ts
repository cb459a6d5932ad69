<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>DesktopFrontEnd</name>
    <message>
        <source>VEK cannot show its stopwatch: this desktop has no system tray.</source>
        <translation>VEK kann seine Stoppuhr nicht zeigen: Diese Arbeitsfläche hat keinen Infobereich.</translation>
    </message>
    <message>
        <source>VEK keeps running and asks you on time as usual. To open its prompt at any other time, start VEK again (from the applications menu, or with the command &quot;vek&quot;).</source>
        <translation>VEK läuft weiter und fragt Sie wie gewohnt pünktlich. Um seine Frage zu einer anderen Zeit zu öffnen, starten Sie VEK noch einmal (aus dem Anwendungsmenü oder mit dem Befehl &quot;vek&quot;).</translation>
    </message>
    <message>
        <source>Its folder is missing.</source>
        <translation>Sein Ordner fehlt.</translation>
    </message>
    <message>
        <source>It is locked or read-only.</source>
        <translation>Es ist gesperrt oder schreibgeschützt.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>Its path is too long.</source>
        <translation>Sein Pfad ist zu lang.</translation>
    </message>
    <message>
        <source>It cannot be written.</source>
        <translation>Es kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>VEK cannot write its log</source>
        <translation>VEK kann sein Protokoll nicht schreiben</translation>
    </message>
    <message>
        <source>Your entries wait and go into the log as soon as it can take them:</source>
        <translation>Ihre Einträge warten und kommen ins Protokoll, sobald es wieder geht:</translation>
    </message>
    <message>
        <source>%1 since %2, today %3</source>
        <translation>%1 seit %2, heute %3</translation>
    </message>
    <message numerus="yes">
        <source>VEK: %n entries wait for the log</source>
        <translation>
            <numerusform>VEK: %n Eintrag wartet auf das Protokoll</numerusform>
            <numerusform>VEK: %n Einträge warten auf das Protokoll</numerusform>
        </translation>
    </message>
    <message>
        <source>VEK cannot save its settings</source>
        <translation>VEK kann seine Einstellungen nicht speichern</translation>
    </message>
    <message>
        <source>Its folder cannot be made. VEK keeps running and asks you as usual, without what it keeps there (your recent answers, the time of the last question):</source>
        <translation>Ihr Ordner kann nicht angelegt werden. VEK läuft weiter und fragt Sie wie gewohnt, ohne was es dort aufbewahrt (Ihre letzten Antworten, die Zeit der letzten Frage):</translation>
    </message>
    <message>
        <source>VEK cannot be reached by a second start</source>
        <translation>VEK ist für einen zweiten Start nicht erreichbar</translation>
    </message>
    <message>
        <source>VEK keeps running and asks you as usual, but starting it again opens no prompt of this copy:</source>
        <translation>VEK läuft weiter und fragt Sie wie gewohnt, aber ein erneuter Start öffnet nicht die Frage dieser Kopie:</translation>
    </message>
    <message>
        <source>VEK: paused until %1</source>
        <translation>VEK: Pause bis %1</translation>
    </message>
    <message>
        <source>VEK cannot use its hotkey</source>
        <translation>VEK kann sein Tastenkürzel nicht nutzen</translation>
    </message>
    <message>
        <source>VEK cannot use a setting</source>
        <translation>VEK kann eine Einstellung nicht nutzen</translation>
    </message>
    <message>
        <source>&quot;WorkDays=%1&quot; names no days VEK can read (such as Mon-Fri). VEK asks on every day until it is corrected.</source>
        <translation>„WorkDays=%1“ nennt keine Tage, die VEK lesen kann (etwa Mon-Fri). VEK fragt an jedem Tag, bis das berichtigt ist.</translation>
    </message>
    <message>
        <source>&quot;WorkHours=%1&quot; names no hours VEK can read (such as 08:00-12:00,13:00-18:00). VEK asks at every hour until it is corrected.</source>
        <translation>„WorkHours=%1“ nennt keine Stunden, die VEK lesen kann (etwa 08:00-12:00,13:00-18:00). VEK fragt zu jeder Stunde, bis das berichtigt ist.</translation>
    </message>
    <message>
        <source>&quot;Hotkey=%1&quot; names no key combination VEK can use (such as Ctrl+Alt+Space). VEK runs on without a hotkey.</source>
        <translation>„Hotkey=%1“ nennt keine Tastenkombination, die VEK nutzen kann (etwa Ctrl+Alt+Space). VEK läuft ohne Tastenkürzel weiter.</translation>
    </message>
    <message>
        <source>Another program holds %1. VEK runs on without a hotkey; choose another combination in the settings (Hotkey=).</source>
        <translation>Ein anderes Programm belegt %1. VEK läuft ohne Tastenkürzel weiter; wählen Sie in den Einstellungen eine andere Kombination (Hotkey=).</translation>
    </message>
    <message>
        <source>The desktop did not allow %1 as VEK&apos;s hotkey. VEK runs on without a hotkey; choose another combination in the settings (Hotkey=).</source>
        <translation>Der Desktop hat %1 als Tastenkürzel für VEK nicht zugelassen. VEK läuft ohne Tastenkürzel weiter; wählen Sie in den Einstellungen eine andere Kombination (Hotkey=).</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>&amp;Beep when asking</source>
        <translation>Beim Fragen &amp;piepen</translation>
    </message>
    <message>
        <source>B&amp;rowse…</source>
        <translation>D&amp;urchsuchen…</translation>
    </message>
    <message>
        <source>&amp;Start at log-in</source>
        <translation>Beim &amp;Anmelden starten</translation>
    </message>
    <message>
        <source>VEK options</source>
        <translation>VEK-Optionen</translation>
    </message>
    <message>
        <source>&amp;Minutes between questions:</source>
        <translation>&amp;Minuten zwischen den Fragen:</translation>
    </message>
    <message>
        <source>&amp;Log file:</source>
        <translation>Protokoll&amp;datei:</translation>
    </message>
    <message>
        <source>Type a whole number of minutes.</source>
        <translation>Geben Sie eine ganze Zahl von Minuten ein.</translation>
    </message>
    <message>
        <source>Type a number from 1 to %1.</source>
        <translation>Geben Sie eine Zahl von 1 bis %1 ein.</translation>
    </message>
    <message>
        <source>This path is too long: at most %1 bytes.</source>
        <translation>Dieser Pfad ist zu lang: höchstens %1 Bytes.</translation>
    </message>
    <message>
        <source>This names a folder: add a file name.</source>
        <translation>Das ist ein Ordner: Geben Sie einen Dateinamen an.</translation>
    </message>
    <message>
        <source>This folder does not exist.</source>
        <translation>Diesen Ordner gibt es nicht.</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>Protokolldatei</translation>
    </message>
    <message>
        <source>The start at log-in could not be changed.</source>
        <translation>Der Start beim Anmelden ließ sich nicht ändern.</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Open VEK&apos;s prompt</source>
        <translation>VEKs Frage öffnen</translation>
    </message>
</context>
<context>
    <name>PromptDialog</name>
    <message>
        <source>&amp;What are you doing now?</source>
        <translation>&amp;Was machen Sie gerade?</translation>
    </message>
    <message>
        <source>What are you doing now?</source>
        <translation>Was machen Sie gerade?</translation>
    </message>
    <message>
        <source>&amp;Log this</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t log this</source>
        <translation>&amp;Ignorieren</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>I was &amp;not away</source>
        <translation>Ich war &amp;nicht weg</translation>
    </message>
    <message>
        <source>Away since %1 (%2)</source>
        <translation>Abwesend seit %1 (%2)</translation>
    </message>
</context>
<context>
    <name>SummaryWindow</name>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Heute</translation>
    </message>
    <message>
        <source>This &amp;week</source>
        <translation>Diese &amp;Woche</translation>
    </message>
    <message>
        <source>&amp;Open report</source>
        <translation>&amp;Bericht öffnen</translation>
    </message>
    <message>
        <source>VEK summary</source>
        <translation>VEK-Übersicht</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Where the time went</source>
        <translation>Wohin die Zeit ging</translation>
    </message>
    <message>
        <source>Unanswered</source>
        <translation>Unbeantwortet</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>VEK lief nicht</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Tracked: %1</source>
        <translation>Erfasst: %1</translation>
    </message>
    <message>
        <source>Nothing is logged yet.</source>
        <translation>Noch ist nichts protokolliert.</translation>
    </message>
    <message>
        <source>The log cannot be read: %1</source>
        <translation>Das Protokoll kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Nothing is logged for this time yet.</source>
        <translation>Für diese Zeit ist noch nichts protokolliert.</translation>
    </message>
    <message>
        <source>The report needs vek-report, which is not installed beside vek (in %1).</source>
        <translation>Für den Bericht braucht es vek-report, das nicht neben vek installiert ist (in %1).</translation>
    </message>
    <message>
        <source>VEK has no log to report on.</source>
        <translation>VEK hat kein Protokoll für einen Bericht.</translation>
    </message>
    <message>
        <source>There is no private folder for the report&apos;s page: %1</source>
        <translation>Für die Seite des Berichts gibt es keinen eigenen Ordner: %1</translation>
    </message>
    <message>
        <source>vek-report stopped before the report was made.</source>
        <translation>vek-report endete, bevor der Bericht fertig war.</translation>
    </message>
    <message>
        <source>vek-report could not make the report (exit status %1):</source>
        <translation>vek-report konnte den Bericht nicht erstellen (Exit-Status %1):</translation>
    </message>
    <message>
        <source>No web browser could be opened. The report is here:</source>
        <translation>Es ließ sich kein Webbrowser öffnen. Der Bericht liegt hier:</translation>
    </message>
    <message>
        <source>vek-report could not be started: %1</source>
        <translation>vek-report konnte nicht gestartet werden: %1</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Ask now</source>
        <translation>&amp;Jetzt fragen</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Heute</translation>
    </message>
    <message>
        <source>This &amp;week</source>
        <translation>Diese &amp;Woche</translation>
    </message>
    <message>
        <source>O&amp;ptions…</source>
        <translation>O&amp;ptionen…</translation>
    </message>
    <message>
        <source>&amp;Start at log-in</source>
        <translation>Beim &amp;Anmelden starten</translation>
    </message>
    <message>
        <source>&amp;Open the log&apos;s folder</source>
        <translation>&amp;Ordner des Protokolls öffnen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Pause for &amp;30 minutes</source>
        <translation>&amp;30 Minuten Pause</translation>
    </message>
    <message>
        <source>Pause for an &amp;hour</source>
        <translation>Eine &amp;Stunde Pause</translation>
    </message>
    <message>
        <source>Pause until to&amp;morrow</source>
        <translation>Pause bis &amp;morgen</translation>
    </message>
    <message>
        <source>&amp;Resume</source>
        <translation>&amp;Fortsetzen</translation>
    </message>
</context>
</TS>
