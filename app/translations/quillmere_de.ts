<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>DialogPrompts</name>
    <message>
        <source>
This file is write-protected. Choose another file.</source>
        <translation>
Diese Datei ist schreibgeschützt. Wählen Sie eine andere Datei.</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;CSV Files (*.csv)</source>
        <translation>Textdateien (*.txt);;CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Do not show further errors in this run</source>
        <translation>Keine weiteren Fehler in diesem Lauf anzeigen</translation>
    </message>
    <message>
        <source>Rewrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>Bericht anzeigen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig machen</translation>
    </message>
    <message>
        <source>Modular Patch Files (*.pch)</source>
        <translation>Modular-Patchdateien (*.pch)</translation>
    </message>
    <message>
        <source>Show Details…</source>
        <translation>Details anzeigen…</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Anhalten und schließen</translation>
    </message>
    <message>
        <source>Keep Running</source>
        <translation>Weiterlaufen lassen</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
</context>
<context>
    <name>Forecast</name>
    <message>
        <source>Would be rewritten: %1</source>
        <translation>Werden überschrieben: %1</translation>
    </message>
    <message>
        <source>Would stay unchanged: %1</source>
        <translation>Bleiben unverändert: %1</translation>
    </message>
    <message>
        <source>Not valid patches: %1</source>
        <translation>Keine Patches: %1</translation>
    </message>
    <message>
        <source>Cannot be rewritten: %1</source>
        <translation>Können nicht überschrieben werden: %1</translation>
    </message>
    <message>
        <source>Share no module with any template: %1</source>
        <translation>Ohne gemeinsames Modul mit einer Vorlage: %1</translation>
    </message>
    <message>
        <source>With &quot;Remove old assignments&quot; checked these only lose their own assignments.</source>
        <translation>Da „Alte Zuweisungen entfernen“ gewählt ist, verlieren diese nur ihre eigenen Zuweisungen.</translation>
    </message>
    <message>
        <source>Own assignments that would be dropped: %1</source>
        <translation>Eigene Zuweisungen, die wegfallen: %1</translation>
    </message>
    <message>
        <source>Modules match by type and name, then by type in order where names differ.</source>
        <translation>Module werden nach Typ und Name zugeordnet, bei abweichenden Namen dann der Reihe nach nach Typ.</translation>
    </message>
    <message>
        <source>Modules match by type and name.</source>
        <translation>Module werden nach Typ und Name zugeordnet.</translation>
    </message>
    <message>
        <source>Backup copies are kept as NAME.pch~.</source>
        <translation>Sicherungskopien werden als NAME.pch~ behalten.</translation>
    </message>
    <message>
        <source>No backup copies are kept.</source>
        <translation>Es werden keine Sicherungskopien behalten.</translation>
    </message>
    <message>
        <source>Would be rewritten without a backup: %1</source>
        <translation>Werden ohne Sicherungskopie überschrieben: %1</translation>
    </message>
    <message>
        <source>Misc, &quot;Undo Last Run&quot; puts the rewritten files back.</source>
        <translation>Extras, „Letzten Lauf rückgängig machen“ stellt die überschriebenen Dateien wieder her.</translation>
    </message>
    <message>
        <source>Template assignments that would not land: %1</source>
        <translation>Zuweisungen der Vorlagen, die nicht ankommen: %1</translation>
    </message>
    <message>
        <source>Parameters the templates address left with no number: %1</source>
        <translation>Parameter, die die Vorlagen ansprechen und die ohne Nummer bleiben: %1</translation>
    </message>
    <message>
        <source>Targets whose only change is in their morph assignments: %1</source>
        <translation>Ziele, die sich nur in ihren Morph-Zuweisungen ändern: %1</translation>
    </message>
    <message numerus="yes">
        <source>Rewrite the %n chosen target patch files?</source>
        <translation>
            <numerusform>Die %n gewählte Ziel-Patchdatei überschreiben?</numerusform>
            <numerusform>Die %n gewählten Ziel-Patchdateien überschreiben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n own assignments give way to the templates&apos; numbers</source>
        <translation>
            <numerusform>%n eigene Zuweisung weicht den Nummern der Vorlagen</numerusform>
            <numerusform>%n eigene Zuweisungen weichen den Nummern der Vorlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Modules match by type and name, then by what they do in their patch&apos;s cables, then by type in order.</source>
        <translation>Module werden nach Typ und Name zugeordnet, dann danach, was sie laut den Kabeln ihres Patches tun, dann nach Typ der Reihe nach.</translation>
    </message>
</context>
<context>
    <name>InvalidTargets</name>
    <message>
        <source>not a Nord Modular 3.0 patch</source>
        <translation>kein Nord-Modular-3.0-Patch</translation>
    </message>
    <message numerus="yes">
        <source>Not patches (%n):</source>
        <translation>
            <numerusform>Kein Patch (%n):</numerusform>
            <numerusform>Keine Patches (%n):</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>knob</source>
        <translation>Drehregler</translation>
    </message>
    <message>
        <source>controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>no folder for the undo history can be found, as HOME (APPDATA on Windows) is not set</source>
        <translation>es gibt keinen Ordner für den Verlauf zum Rückgängigmachen, da HOME (unter Windows APPDATA) nicht gesetzt ist</translation>
    </message>
    <message>
        <source>File is not a valid Nord Modular 3.0 patch:</source>
        <translation>Die Datei ist kein gültiger Nord-Modular-3.0-Patch:</translation>
    </message>
    <message>
        <source>Unable to write new controller and knob assignments to file:</source>
        <translation>Neue Controller- und Drehreglerzuweisungen konnten nicht in die Datei geschrieben werden:</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>Unable to undo the run for file:</source>
        <translation>Der Lauf konnte für diese Datei nicht rückgängig gemacht werden:</translation>
    </message>
    <message>
        <source>Loading template patch files…</source>
        <translation>Vorlagen-Patchdateien werden geladen…</translation>
    </message>
    <message>
        <source>Assigning to patch files…</source>
        <translation>Patchdateien werden bearbeitet…</translation>
    </message>
    <message>
        <source>pair</source>
        <translation>Paar</translation>
    </message>
    <message>
        <source>Patches put back:</source>
        <translation>Wiederhergestellte Patchdateien:</translation>
    </message>
    <message>
        <source>failed:</source>
        <translation>fehlgeschlagen:</translation>
    </message>
</context>
<context>
    <name>Reason</name>
    <message>
        <source>the file was changed after the run</source>
        <translation>die Datei wurde nach dem Lauf geändert</translation>
    </message>
    <message>
        <source>the undo history folder </source>
        <translation>der Verlaufsordner </translation>
    </message>
    <message>
        <source> is not the user&apos;s own (</source>
        <translation> gehört nicht dem Benutzer (</translation>
    </message>
    <message>
        <source>its previous content is no longer in the history</source>
        <translation>ihr früherer Inhalt ist nicht mehr im Verlauf</translation>
    </message>
    <message>
        <source>the path now leads to another file</source>
        <translation>der Pfad führt jetzt zu einer anderen Datei</translation>
    </message>
    <message>
        <source>its modification time cannot be put back: </source>
        <translation>ihre Änderungszeit lässt sich nicht wiederherstellen: </translation>
    </message>
    <message>
        <source>the undo history cannot be kept: </source>
        <translation>der Verlauf zum Rückgängigmachen lässt sich nicht führen: </translation>
    </message>
    <message>
        <source>no run is left to undo</source>
        <translation>es ist kein Lauf mehr rückgängig zu machen</translation>
    </message>
    <message>
        <source>the history keeps no run </source>
        <translation>der Verlauf enthält keinen Lauf </translation>
    </message>
    <message>
        <source>the run </source>
        <translation>der Lauf </translation>
    </message>
    <message>
        <source> cannot be read: </source>
        <translation> lässt sich nicht lesen: </translation>
    </message>
    <message>
        <source> is going on or being undone</source>
        <translation> läuft gerade oder wird rückgängig gemacht</translation>
    </message>
    <message>
        <source>the undo cannot be recorded: </source>
        <translation>das Rückgängigmachen lässt sich nicht aufzeichnen: </translation>
    </message>
    <message>
        <source>the file has no [CustomDump] or [NameDump] line</source>
        <translation>die Datei hat keine Zeile [CustomDump] oder [NameDump]</translation>
    </message>
    <message>
        <source>is not a regular file of the patch&apos;s owner and group with one link</source>
        <translation>ist keine reguläre Datei mit einem einzigen Link, mit Besitzer und Gruppe des Patches</translation>
    </message>
    <message>
        <source>no backup can be kept beside it: </source>
        <translation>daneben lässt sich keine Sicherungskopie anlegen: </translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>die Datei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>reading the file failed</source>
        <translation>das Lesen der Datei ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>larger than </source>
        <translation>größer als </translation>
    </message>
    <message>
        <source>a link owned by another user</source>
        <translation>ein Link, der einem anderen Benutzer gehört</translation>
    </message>
    <message>
        <source>the file is gone</source>
        <translation>die Datei ist nicht mehr da</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>the file changed after it was read</source>
        <translation>die Datei wurde nach dem Lesen geändert</translation>
    </message>
    <message>
        <source>the file has other hard links</source>
        <translation>die Datei hat weitere harte Links</translation>
    </message>
    <message>
        <source>the file belongs to another user</source>
        <translation>die Datei gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>the file&apos;s group is not one of the user&apos;s groups</source>
        <translation>die Gruppe der Datei ist keine der Gruppen des Benutzers</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the file cannot be opened for writing</source>
        <translation>die Datei lässt sich nicht zum Schreiben öffnen</translation>
    </message>
    <message>
        <source>the folder does not take new files</source>
        <translation>der Ordner nimmt keine neuen Dateien an</translation>
    </message>
    <message>
        <source>writing the new file to the disk failed</source>
        <translation>das Schreiben der neuen Datei auf den Datenträger ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>no new file can be made in the folder</source>
        <translation>im Ordner lässt sich keine neue Datei anlegen</translation>
    </message>
    <message>
        <source>writing the new file failed</source>
        <translation>das Schreiben der neuen Datei ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the owner, permissions or attributes cannot be kept</source>
        <translation>Besitzer, Rechte oder Attribute lassen sich nicht erhalten</translation>
    </message>
    <message>
        <source>; an older version another program saved meanwhile was kept as </source>
        <translation>; eine ältere Fassung, die ein anderes Programm inzwischen gespeichert hat, bleibt erhalten als </translation>
    </message>
    <message>
        <source>another file took the new file&apos;s name meanwhile and was kept as </source>
        <translation>eine andere Datei hat inzwischen den Namen der neuen Datei belegt und bleibt erhalten als </translation>
    </message>
    <message>
        <source>the new file cannot take the old one&apos;s place</source>
        <translation>die neue Datei kann die alte nicht ersetzen</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file holds no [Header] line followed by the line Version=Nord Modular patch 3.0</source>
        <translation>die Datei enthält keine Zeile [Header], auf die die Zeile Version=Nord Modular patch 3.0 folgt</translation>
    </message>
    <message>
        <source>a Nord Modular patch of version </source>
        <translation>ein Nord-Modular-Patch der Version </translation>
    </message>
    <message>
        <source>; only 3.0 patches can be read</source>
        <translation>; nur Patches der Version 3.0 lassen sich lesen</translation>
    </message>
    <message>
        <source>by choice</source>
        <translation>nach Wahl</translation>
    </message>
    <message>
        <source>by type</source>
        <translation>nach Typ</translation>
    </message>
    <message>
        <source>by role</source>
        <translation>nach Rolle</translation>
    </message>
    <message>
        <source>amp envelope</source>
        <translation>Lautstärkehüllkurve</translation>
    </message>
    <message>
        <source>filter envelope</source>
        <translation>Filterhüllkurve</translation>
    </message>
    <message>
        <source>pitch envelope</source>
        <translation>Tonhöhenhüllkurve</translation>
    </message>
    <message>
        <source>mod envelope</source>
        <translation>Modulationshüllkurve</translation>
    </message>
    <message>
        <source>main filter</source>
        <translation>Hauptfilter</translation>
    </message>
    <message>
        <source>side filter</source>
        <translation>Nebenfilter</translation>
    </message>
    <message>
        <source>the new file took the old one&apos;s place, but the old one could be neither put aside nor put back</source>
        <translation>die neue Datei hat die alte ersetzt, aber die alte ließ sich weder beiseitelegen noch zurückstellen</translation>
    </message>
    <message>
        <source>; it was kept as </source>
        <translation>; sie bleibt erhalten als </translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>Dry run, no file changed. Targets that would be rewritten: %1, unchanged: %2, not valid patches: %3, could not be written: %4</source>
        <translation>Probelauf, keine Datei geändert. Zu überschreibende Ziele: %1, unverändert: %2, keine Patches: %3, nicht schreibbar: %4</translation>
    </message>
    <message>
        <source>Targets rewritten: %1, unchanged: %2, not valid patches: %3, could not be written: %4</source>
        <translation>Ziele überschrieben: %1, unverändert: %2, keine Patches: %3, nicht schreibbar: %4</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <translation>Daten für „%1“ konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Daten für „%1“ konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Unable to replace the settings file &apos;%1&apos;</source>
        <translation>Die Einstellungsdatei „%1“ kann nicht ersetzt werden</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is %2, so the defaults are used; it is replaced at exit</source>
        <translation>Die Einstellungsdatei „%1“ ist %2, daher gelten die Standardwerte; sie wird beim Beenden ersetzt</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is %2, so the defaults are used</source>
        <translation>Die Einstellungsdatei „%1“ ist %2, daher gelten die Standardwerte</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is %2, so it is left as it is and the settings are kept in memory only</source>
        <translation>Die Einstellungsdatei „%1“ ist %2, daher bleibt sie, wie sie ist, und die Einstellungen werden nur im Speicher behalten</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>larger than 1 MiB</source>
        <translation>größer als 1 MiB</translation>
    </message>
    <message>
        <source>a link</source>
        <translation>ein Link</translation>
    </message>
    <message>
        <source>in a folder that is a link</source>
        <translation>in einem Ordner, der ein Link ist</translation>
    </message>
    <message>
        <source>another user&apos;s</source>
        <translation>Eigentum eines anderen Benutzers</translation>
    </message>
    <message>
        <source>in another user&apos;s folder</source>
        <translation>im Ordner eines anderen Benutzers</translation>
    </message>
</context>
<context>
    <name>ValueWords</name>
    <message>
        <source>Morph %1</source>
        <translation>Morph %1</translation>
    </message>
    <message>
        <source>Knob %1</source>
        <translation>Drehregler %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Pedal</source>
        <translation>Pedal</translation>
    </message>
    <message>
        <source>After touch</source>
        <translation>Aftertouch</translation>
    </message>
    <message>
        <source>On/off switch</source>
        <translation>Ein-/Ausschalter</translation>
    </message>
    <message>
        <source>%1 taken for %2</source>
        <translation>%1 abgegeben an %2</translation>
    </message>
    <message>
        <source>%1 left out: already used at %2</source>
        <translation>%1 ausgelassen: schon vergeben an %2</translation>
    </message>
    <message>
        <source>poly module %1</source>
        <translation>Poly-Modul %1</translation>
    </message>
    <message>
        <source>common module %1</source>
        <translation>Common-Modul %1</translation>
    </message>
</context>
<context>
    <name>quillmere::BankTree</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Would be rewritten</source>
        <translation>Werden überschrieben</translation>
    </message>
</context>
<context>
    <name>quillmere::LibraryMapModel</name>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Drives</source>
        <translation>Steuert</translation>
    </message>
    <message>
        <source>Patches</source>
        <translation>Patches</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Vorlagen</translation>
    </message>
</context>
<context>
    <name>quillmere::PairTable</name>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Template Module</source>
        <translation>Vorlagenmodul</translation>
    </message>
    <message>
        <source>Target Module</source>
        <translation>Zielmodul</translation>
    </message>
    <message>
        <source>How</source>
        <translation>Art der Paarung</translation>
    </message>
</context>
<context>
    <name>quillmere::TAboutBox</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Quillmere, version %1</source>
        <translation>Quillmere, Version %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 the Quillmere developers</source>
        <translation>Copyright © 2026 die Quillmere-Entwickler</translation>
    </message>
    <message>
        <source>How to use the program is told in Quillmere.txt, the short guide that comes with it.</source>
        <translation>Wie das Programm bedient wird, erklärt Quillmere.txt, die kurze Anleitung, die ihm beiliegt.</translation>
    </message>
    <message>
        <source>Suggestions and bug reports:</source>
        <translation>Vorschläge und Fehlerberichte:</translation>
    </message>
</context>
<context>
    <name>quillmere::TForm1</name>
    <message>
        <source>No template chosen</source>
        <translation>Keine Vorlage gewählt</translation>
    </message>
    <message>
        <source>Rewrite Patch Files</source>
        <translation>Patchdateien überschreiben</translation>
    </message>
    <message>
        <source>Error Writing File</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>: no patch file was rewritten.</source>
        <translation>: Es wurde keine Patchdatei überschrieben.</translation>
    </message>
    <message>
        <source>Some files failed; their boxes were not shown.</source>
        <translation>Bei einigen Dateien traten Fehler auf; ihre Meldungen wurden nicht angezeigt.</translation>
    </message>
    <message>
        <source>Run Finished</source>
        <translation>Lauf beendet</translation>
    </message>
    <message>
        <source>Error Reading File</source>
        <translation>Fehler beim Lesen der Datei</translation>
    </message>
    <message>
        <source>Choose a Folder of Target Patch Files</source>
        <translation>Ordner mit Ziel-Patchdateien wählen</translation>
    </message>
    <message>
        <source>These folders cannot be read; the patch files below the others are taken:</source>
        <translation>Diese Ordner können nicht gelesen werden; die Patchdateien unterhalb der übrigen werden genommen:</translation>
    </message>
    <message>
        <source>Error Reading Folder</source>
        <translation>Fehler beim Lesen des Ordners</translation>
    </message>
    <message>
        <source>The only patch files below this folder are the templates:</source>
        <translation>Die einzigen Patchdateien unterhalb dieses Ordners sind die Vorlagen:</translation>
    </message>
    <message>
        <source>No patch files (*.pch) below folder:</source>
        <translation>Keine Patchdateien (*.pch) unterhalb des Ordners:</translation>
    </message>
    <message>
        <source>No Patch Files</source>
        <translation>Keine Patchdateien</translation>
    </message>
    <message>
        <source>Open Template Patch Files</source>
        <translation>Vorlagen-Patchdateien öffnen</translation>
    </message>
    <message>
        <source>Open Target Patch Files</source>
        <translation>Ziel-Patchdateien öffnen</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Assign</source>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>MIDI &amp;controllers</source>
        <translation>MIDI-&amp;Controller</translation>
    </message>
    <message>
        <source>&amp;Knobs</source>
        <translation>Dreh&amp;regler</translation>
    </message>
    <message>
        <source>MIDI controllers &amp;and knobs</source>
        <translation>Controller &amp;und Drehregler</translation>
    </message>
    <message>
        <source>&amp;Remove old assignments</source>
        <translation>&amp;Alte Zuweisungen entfernen</translation>
    </message>
    <message>
        <source>Remove old controller and/or knob assignments from target patch files.</source>
        <translation>Alte Controller- und/oder Drehreglerzuweisungen aus den Ziel-Patchdateien entfernen.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Misc</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;Remove Registry Information on Exit</source>
        <translation>&amp;Registrierungseinträge beim Beenden löschen</translation>
    </message>
    <message>
        <source>Remove &amp;Saved Settings on Exit</source>
        <translation>Gespeicherte &amp;Einstellungen beim Beenden löschen</translation>
    </message>
    <message>
        <source>Keep &amp;Backup Copies</source>
        <translation>&amp;Sicherungskopien behalten</translation>
    </message>
    <message>
        <source>As&amp;k Before Rewriting</source>
        <translation>Vor dem Überschreiben &amp;fragen</translation>
    </message>
    <message>
        <source>&amp;Undo Last Run</source>
        <translation>Letzten Lauf rückgängig &amp;machen</translation>
    </message>
    <message>
        <source>Match Modules by &amp;Type When Names Differ</source>
        <translation>Module bei abweichenden Namen nach &amp;Typ zuordnen</translation>
    </message>
    <message>
        <source>Undo Last Run</source>
        <translation>Letzten Lauf rückgängig machen</translation>
    </message>
    <message>
        <source>No run is left to undo.</source>
        <translation>Es gibt keinen Lauf mehr, der rückgängig gemacht werden kann.</translation>
    </message>
    <message>
        <source>Each is put back as it was before that run. A file changed since then is left as it is and named.</source>
        <translation>Jede wird so wiederhergestellt, wie sie vor diesem Lauf war. Eine seitdem geänderte Datei bleibt, wie sie ist, und wird genannt.</translation>
    </message>
    <message>
        <source>&amp;Recent Templates</source>
        <translation>&amp;Zuletzt verwendete Vorlagen</translation>
    </message>
    <message>
        <source> (missing)</source>
        <translation> (fehlt)</translation>
    </message>
    <message>
        <source>Recent Templates</source>
        <translation>Zuletzt verwendete Vorlagen</translation>
    </message>
    <message>
        <source>These template files are gone, so their list is removed from Recent Templates:</source>
        <translation>Diese Vorlagendateien gibt es nicht mehr; ihre Liste wird aus „Zuletzt verwendete Vorlagen“ entfernt:</translation>
    </message>
    <message>
        <source>Checking patch files…</source>
        <translation>Patchdateien werden geprüft…</translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %1 of %n targets.</source>
        <translation>
            <numerusform>Angehalten nach %1 von %n Ziel.</numerusform>
            <numerusform>Angehalten nach %1 von %n Zielen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select &amp;template patch files…</source>
        <translation>&amp;Vorlagen-Patchdateien wählen…</translation>
    </message>
    <message>
        <source>Assign to &amp;patch files…</source>
        <translation>Auf &amp;Patchdateien übertragen…</translation>
    </message>
    <message>
        <source>Select &amp;Template Patch Files…</source>
        <translation>&amp;Vorlagen-Patchdateien wählen…</translation>
    </message>
    <message>
        <source>Assign To &amp;Patch Files…</source>
        <translation>Auf &amp;Patchdateien übertragen…</translation>
    </message>
    <message>
        <source>Assign To Patch &amp;Folder…</source>
        <translation>Auf &amp;Ordner mit Patchdateien übertragen…</translation>
    </message>
    <message>
        <source>&amp;Last Run Report…</source>
        <translation>&amp;Bericht des letzten Laufs…</translation>
    </message>
    <message>
        <source>&amp;What the templates assign…</source>
        <translation>&amp;Was die Vorlagen zuweisen…</translation>
    </message>
    <message>
        <source>Stop after the current batch and close?</source>
        <translation>Nach dem laufenden Stapel anhalten und schließen?</translation>
    </message>
    <message numerus="yes">
        <source>Undo the run of %1, which rewrote %n patch files?</source>
        <translation>
            <numerusform>Den Lauf vom %1 rückgängig machen, der %n Patchdatei überschrieben hat?</numerusform>
            <numerusform>Den Lauf vom %1 rückgängig machen, der %n Patchdateien überschrieben hat?</numerusform>
        </translation>
    </message>
    <message>
        <source>Undoing the last run…</source>
        <translation>Lauf wird rückgängig gemacht…</translation>
    </message>
    <message numerus="yes">
        <source>Undo the run of %1, partly undone: %n patches left?</source>
        <translation>
            <numerusform>Den Lauf vom %1 rückgängig machen, teilweise rückgängig gemacht: %n Patchdatei übrig?</numerusform>
            <numerusform>Den Lauf vom %1 rückgängig machen, teilweise rückgängig gemacht: %n Patchdateien übrig?</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo of the run of %1:</source>
        <translation>Rückgängigmachen des Laufs vom %1:</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n patches are left to put back.</source>
        <translation>
            <numerusform>Angehalten: %n Patchdatei ist noch wiederherzustellen.</numerusform>
            <numerusform>Angehalten: %n Patchdateien sind noch wiederherzustellen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Put back %Ln patches.</source>
        <translation>
            <numerusform>%Ln Patchdatei wiederhergestellt.</numerusform>
            <numerusform>%Ln Patchdateien wiederhergestellt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln were changed after the run and kept as they are.</source>
        <translation>
            <numerusform>%Ln wurde nach dem Lauf geändert und bleibt, wie sie ist.</numerusform>
            <numerusform>%Ln wurden nach dem Lauf geändert und bleiben, wie sie sind.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln could not be put back.</source>
        <translation>
            <numerusform>%Ln konnte nicht wiederhergestellt werden.</numerusform>
            <numerusform>%Ln konnten nicht wiederhergestellt werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo Finished</source>
        <translation>Rückgängigmachen beendet</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files were not patches.</source>
        <translation>
            <numerusform>%Ln Datei war kein Patch.</numerusform>
            <numerusform>%Ln Dateien waren keine Patches.</numerusform>
        </translation>
    </message>
    <message>
        <source>Below the folder %1</source>
        <translation>Unterhalb des Ordners %1</translation>
    </message>
    <message>
        <source>Assign To Patch Folder</source>
        <translation>Auf Ordner mit Patchdateien übertragen</translation>
    </message>
    <message>
        <source>Choose the template patch files first, then the folder.</source>
        <translation>Wählen Sie zuerst die Vorlagen-Patchdateien, dann den Ordner.</translation>
    </message>
    <message>
        <source>Match Modules by R&amp;ole, Then by Type</source>
        <translation>Module nach R&amp;olle, dann nach Typ zuordnen</translation>
    </message>
    <message>
        <source>Librar&amp;y Controller Map…</source>
        <translation>&amp;Controller-Übersicht der Bibliothek…</translation>
    </message>
    <message>
        <source>Put back: %1</source>
        <translation>Wiederhergestellt: %1</translation>
    </message>
</context>
<context>
    <name>quillmere::TLibraryMapWindow</name>
    <message>
        <source>Library Controller Map</source>
        <translation>Controller-Übersicht der Bibliothek</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Not valid patches, left out of the templates:</source>
        <translation>Keine Patches, bei den Vorlagen ausgelassen:</translation>
    </message>
    <message>
        <source>Save Library Controller Map</source>
        <translation>Controller-Übersicht der Bibliothek speichern</translation>
    </message>
    <message>
        <source>Save Sheet</source>
        <translation>Blatt speichern</translation>
    </message>
    <message>
        <source>Error Writing File</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>Unable to save the controller map to file:
</source>
        <translation>Die Controller-Übersicht konnte nicht in die Datei gespeichert werden:
</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message>
        <source>Save S&amp;heet…</source>
        <translation>&amp;Blatt speichern…</translation>
    </message>
    <message>
        <source>Reading the patches below %1…</source>
        <translation>Die Patches unterhalb von %1 werden gelesen…</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln patches read.</source>
        <translation>
            <numerusform>Angehalten: %Ln Patch gelesen.</numerusform>
            <numerusform>Angehalten: %Ln Patches gelesen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln patches read.</source>
        <translation>
            <numerusform>%Ln Patch gelesen.</numerusform>
            <numerusform>%Ln Patches gelesen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are not valid patches.</source>
        <translation>
            <numerusform>%Ln Datei ist kein Patch.</numerusform>
            <numerusform>%Ln Dateien sind keine Patches.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillmere::TPatchBeforeAfter</name>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Knob before</source>
        <translation>Drehregler vorher</translation>
    </message>
    <message>
        <source>Controller before</source>
        <translation>Controller vorher</translation>
    </message>
    <message>
        <source>Knob after</source>
        <translation>Drehregler nachher</translation>
    </message>
    <message>
        <source>Controller after</source>
        <translation>Controller nachher</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Before and After: %1</source>
        <translation>Vorher und nachher: %1</translation>
    </message>
</context>
<context>
    <name>quillmere::TReportWindow</name>
    <message>
        <source>Last Run Report</source>
        <translation>Bericht des letzten Laufs</translation>
    </message>
    <message>
        <source>No run yet: the report of the next run is shown here.</source>
        <translation>Noch kein Lauf: Hier erscheint der Bericht des nächsten Laufs.</translation>
    </message>
    <message>
        <source>C&amp;hanges</source>
        <translation>Ä&amp;nderungen</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Rewrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>What the Rewrite Would Do</source>
        <translation>Was das Überschreiben bewirken würde</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Save Last Run Report</source>
        <translation>Bericht des letzten Laufs speichern</translation>
    </message>
    <message>
        <source>Error Writing File</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>Unable to save the report to file:
</source>
        <translation>Der Bericht konnte nicht in die Datei gespeichert werden:
</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message>
        <source>&amp;Banks</source>
        <translation>&amp;Bänke</translation>
    </message>
    <message>
        <source>&amp;Pairs</source>
        <translation>&amp;Paare</translation>
    </message>
</context>
<context>
    <name>quillmere::TTemplateTable</name>
    <message>
        <source>What the Templates Assign</source>
        <translation>Was die Vorlagen zuweisen</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Knob</source>
        <translation>Drehregler</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>not a valid Nord Modular 3.0 patch</source>
        <translation>kein gültiger Nord-Modular-3.0-Patch</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rolle</translation>
    </message>
</context>
</TS>
