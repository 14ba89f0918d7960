<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CaptureTexts</name>
    <message>
        <source>The desktop could not be captured</source>
        <translation>Der Desktop konnte nicht aufgenommen werden</translation>
    </message>
    <message>
        <source>%1. %2, or log into an X11 session</source>
        <translation>%1. %2 oder melde dich in einer X11-Sitzung an</translation>
    </message>
    <message>
        <source>the window system gave no image (on a Wayland session, log into an X11 session and try again)</source>
        <translation>das Fenstersystem hat kein Bild geliefert (in einer Wayland-Sitzung: melde dich in einer X11-Sitzung an und versuch es noch einmal)</translation>
    </message>
    <message>
        <source>Check that the screenshot portal for your desktop works</source>
        <translation>Prüfe, ob das Screenshot-Portal deines Desktops funktioniert</translation>
    </message>
    <message>
        <source>there is no session bus to reach the screenshot portal</source>
        <translation>es gibt keinen Session-Bus, über den das Screenshot-Portal erreichbar wäre</translation>
    </message>
    <message>
        <source>Start the program from within the desktop session</source>
        <translation>Starte das Programm aus deiner Desktop-Sitzung heraus</translation>
    </message>
    <message>
        <source>this Wayland session has no screenshot portal</source>
        <translation>diese Wayland-Sitzung hat kein Screenshot-Portal</translation>
    </message>
    <message>
        <source>Install the screenshot portal for your desktop (xdg-desktop-portal with xdg-desktop-portal-gnome, -kde or -wlr)</source>
        <translation>Installiere das Screenshot-Portal für deinen Desktop (xdg-desktop-portal mit xdg-desktop-portal-gnome, -kde oder -wlr)</translation>
    </message>
    <message>
        <source>the desktop did not allow this program to take a screenshot</source>
        <translation>der Desktop hat diesem Programm keinen Screenshot erlaubt</translation>
    </message>
    <message>
        <source>Allow screenshots for it in your desktop&apos;s settings</source>
        <translation>Erlaube ihm Screenshots in den Einstellungen deines Desktops</translation>
    </message>
    <message numerus="yes">
        <source>the desktop cancelled the screenshot, %n times in a row</source>
        <translation>
            <numerusform>der Desktop hat den Screenshot abgebrochen, %n-mal hintereinander</numerusform>
            <numerusform>der Desktop hat den Screenshot abgebrochen, %n-mal hintereinander</numerusform>
        </translation>
    </message>
    <message>
        <source>the desktop cancelled the screenshot</source>
        <translation>der Desktop hat den Screenshot abgebrochen</translation>
    </message>
    <message>
        <source>Take Screen again and answer Allow when GNOME asks</source>
        <translation>Klicke noch einmal auf „Aufnehmen“ und antworte mit „Erlauben“, wenn GNOME fragt</translation>
    </message>
    <message>
        <source>Take Screen again</source>
        <translation>Klicke noch einmal auf „Aufnehmen“</translation>
    </message>
    <message>
        <source>the screenshot portal failed to take the screenshot</source>
        <translation>das Screenshot-Portal konnte den Screenshot nicht machen</translation>
    </message>
    <message>
        <source>the screenshot portal failed (%1)</source>
        <translation>das Screenshot-Portal ist gescheitert (%1)</translation>
    </message>
    <message>
        <source>the screenshot portal gave no answer within %1 seconds</source>
        <translation>das Screenshot-Portal hat innerhalb von %1 Sekunden nicht geantwortet</translation>
    </message>
    <message>
        <source>Answer the desktop&apos;s screenshot question if it asks one, check that the screenshot portal for your desktop runs</source>
        <translation>Beantworte die Screenshot-Frage des Desktops, falls er eine stellt, prüfe, ob das Screenshot-Portal deines Desktops läuft</translation>
    </message>
    <message>
        <source>the screenshot portal gave no picture file</source>
        <translation>das Screenshot-Portal hat keine Bilddatei geliefert</translation>
    </message>
    <message>
        <source>the screenshot portal&apos;s picture could not be read (%1)</source>
        <translation>das Bild des Screenshot-Portals konnte nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>Allow screenshots for it (GNOME asks once, and remembers a refusal: &quot;man vekfinder&quot; says how to undo it)</source>
        <translation>Erlaube ihm Screenshots (GNOME fragt nur einmal und merkt sich auch ein Nein: in „man vekfinder“ steht, wie du das rückgängig machst)</translation>
    </message>
</context>
<context>
    <name>FindEntry</name>
    <message>
        <source>%1 at %2</source>
        <extracomment>A find&apos;s tooltip and what a screen reader says of it: an item&apos;s name, then its place as X, Y.</extracomment>
        <translation>%1 bei %2</translation>
    </message>
    <message>
        <source>Building site</source>
        <translation>Baustelle</translation>
    </message>
</context>
<context>
    <name>FindListModel</name>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>FindRun</name>
    <message>
        <source>Background file has wrong resolution!</source>
        <translation>Die Hintergrunddatei hat die falsche Auflösung!</translation>
    </message>
</context>
<context>
    <name>FootprintFile</name>
    <message>
        <source>it is full: a new item would lie beyond what is read of it (%1 items or %2 KiB). Remove items you no longer need first</source>
        <translation>sie ist voll: ein neues Item läge hinter dem, was von ihr gelesen wird (%1 Items oder %2 KiB). Entferne zuerst Items, die du nicht mehr brauchst</translation>
    </message>
    <message>
        <source>there is no item named &apos;%1&apos; in it</source>
        <translation>in ihr gibt es kein Item namens „%1“</translation>
    </message>
    <message>
        <source>unknown keyword &apos;%1&apos; (use item, hits, mark or sample)</source>
        <translation>unbekanntes Schlüsselwort „%1“ (nimm item, hits, mark oder sample)</translation>
    </message>
    <message>
        <source>%1 line before the first item line</source>
        <translation>%1-Zeile vor der ersten item-Zeile</translation>
    </message>
    <message>
        <source>%1, and the item of line %2, cut short by them, is left out</source>
        <translation>%1, und das Item aus Zeile %2, das dadurch unvollständig ist, bleibt weg</translation>
    </message>
    <message>
        <source>item line without a name</source>
        <translation>item-Zeile ohne Namen</translation>
    </message>
    <message>
        <source>there is already an item named &apos;%1&apos;</source>
        <translation>es gibt schon ein Item namens „%1“</translation>
    </message>
    <message>
        <source>second %1 line in this item</source>
        <translation>zweite %1-Zeile in diesem Item</translation>
    </message>
    <message>
        <source>hits needs one whole number</source>
        <translation>hits braucht eine ganze Zahl</translation>
    </message>
    <message>
        <source>hits must be at least 1</source>
        <translation>hits muss mindestens 1 sein</translation>
    </message>
    <message>
        <source>mark needs a colour and a line style</source>
        <translation>mark braucht eine Farbe und eine Linienart</translation>
    </message>
    <message>
        <source>colour &apos;%1&apos; is not of the form #rrggbb</source>
        <translation>die Farbe „%1“ hat nicht die Form #rrggbb</translation>
    </message>
    <message>
        <source>unknown line style &apos;%1&apos; (use solid, dash, dot, dashdot or dashdotdot)</source>
        <translation>unbekannte Linienart „%1“ (nimm solid, dash, dot, dashdot oder dashdotdot)</translation>
    </message>
    <message>
        <source>more than %1 sample lines in this item, the most one item may have</source>
        <translation>mehr als %1 sample-Zeilen in diesem Item, so viele darf ein Item höchstens haben</translation>
    </message>
    <message>
        <source>sample needs eight whole numbers DX DY RMIN RMAX GMIN GMAX BMIN BMAX, then optionally veto</source>
        <translation>sample braucht acht ganze Zahlen DX DY RMIN RMAX GMIN GMAX BMIN BMAX, danach wahlweise veto</translation>
    </message>
    <message>
        <source>offset %1 %2 lies beyond the border of %3 pixels</source>
        <translation>der Versatz %1 %2 geht über den Rand von %3 Pixeln hinaus</translation>
    </message>
    <message>
        <source>%1 bounds %2 %3 must lie from %4 to %5</source>
        <translation>die %1-Grenzen %2 %3 müssen im Bereich %4 bis %5 liegen</translation>
    </message>
    <message>
        <source>%1 bounds %2 %3 leave no value between them (the bounds are exclusive)</source>
        <translation>die %1-Grenzen %2 %3 lassen keinen Wert zwischen sich (die Grenzen selbst zählen nicht mit)</translation>
    </message>
    <message>
        <source>item without a hits line</source>
        <translation>Item ohne hits-Zeile</translation>
    </message>
    <message>
        <source>item without a mark line</source>
        <translation>Item ohne mark-Zeile</translation>
    </message>
    <message>
        <source>item without a sample line</source>
        <translation>Item ohne sample-Zeile</translation>
    </message>
    <message>
        <source>hits %1 is more than the %2 samples without veto</source>
        <translation>hits %1 ist mehr als die %2 Proben ohne veto</translation>
    </message>
    <message>
        <source>more than %1 items in the file, the most it may hold: this one and all lines after it are left out</source>
        <translation>mehr als %1 Items in der Datei, so viele darf sie höchstens enthalten: dieses und alle Zeilen danach bleiben weg</translation>
    </message>
    <message>
        <source>%1 lines are wrong already, too many for a footprint file: this line and all after it are left unread</source>
        <translation>schon %1 Zeilen sind falsch, zu viele für eine Musterdatei: diese Zeile und alle danach bleiben ungelesen</translation>
    </message>
    <message>
        <source>the file is larger than %1, the most that is read: this line and all after it are left unread</source>
        <translation>die Datei ist größer als %1, mehr wird nicht gelesen: diese Zeile und alle danach bleiben ungelesen</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
</context>
<context>
    <name>FootprintLearner</name>
    <message>
        <source>No point shows the item.</source>
        <translation>Kein Punkt zeigt das Item.</translation>
    </message>
    <message>
        <source>A point lies outside the picture or less than %1 pixels from its edge.</source>
        <translation>Ein Punkt liegt außerhalb des Bildes oder weniger als %1 Pixel von seinem Rand entfernt.</translation>
    </message>
    <message>
        <source>Two points show the same item.</source>
        <translation>Zwei Punkte zeigen dasselbe Item.</translation>
    </message>
    <message>
        <source>The points do not show the same item.</source>
        <translation>Die Punkte zeigen nicht dasselbe Item.</translation>
    </message>
    <message>
        <source>More places of the picture look just like the points: point at every one of them, or at another place on the item.</source>
        <translation>Weitere Stellen im Bild sehen genauso aus wie die Punkte: klicke jede davon an oder eine andere Stelle auf dem Item.</translation>
    </message>
    <message>
        <source>A picture to avoid shows this item.</source>
        <translation>Ein Bild, auf dem es nicht sein darf, zeigt dieses Item.</translation>
    </message>
    <message>
        <source>No footprint tells this item from the rest of the pictures.</source>
        <translation>Kein Muster unterscheidet dieses Item vom Rest der Bilder.</translation>
    </message>
</context>
<context>
    <name>ImageFiles</name>
    <message>
        <source>there is no image to write</source>
        <translation>es gibt kein Bild zum Schreiben</translation>
    </message>
    <message>
        <source>the image format &quot;%1&quot; is not supported</source>
        <translation>das Bildformat „%1“ wird nicht unterstützt</translation>
    </message>
</context>
<context>
    <name>LayerShellOverlay</name>
    <message>
        <source>the compositor offers no layer shell</source>
        <translation>der Compositor bietet keine Layer-Shell</translation>
    </message>
    <message>
        <source>protocol error %1 on %2</source>
        <translation>Protokollfehler %1 bei %2</translation>
    </message>
</context>
<context>
    <name>PreviewView</name>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>%1 %</source>
        <extracomment>The zoom as a percentage, as the language writes one.</extracomment>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>TeachDialog</name>
    <message>
        <source>New item</source>
        <translation>Neues Item</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Mark &amp;colour:</source>
        <translation>&amp;Farbe der Markierung:</translation>
    </message>
    <message>
        <source>Mark line</source>
        <translation>Linie der Markierung</translation>
    </message>
    <message>
        <source>solid</source>
        <translation>durchgezogen</translation>
    </message>
    <message>
        <source>dashed</source>
        <translation>gestrichelt</translation>
    </message>
    <message>
        <source>dotted</source>
        <translation>gepunktet</translation>
    </message>
    <message>
        <source>dash-dot</source>
        <translation>Strich-Punkt</translation>
    </message>
    <message>
        <source>dash-dot-dot</source>
        <translation>Strich-Punkt-Punkt</translation>
    </message>
    <message>
        <source>Mark &amp;line:</source>
        <translation>&amp;Linie der Markierung:</translation>
    </message>
    <message>
        <source>Add Item</source>
        <translation>Item hinzufügen</translation>
    </message>
    <message>
        <source>Mark colour</source>
        <translation>Farbe der Markierung</translation>
    </message>
    <message>
        <source>Mark colour %1</source>
        <translation>Farbe der Markierung %1</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>No valid background file.</source>
        <translation>Keine gültige Hintergrunddatei.</translation>
    </message>
    <message>
        <source>No valid background file</source>
        <translation>Keine gültige Hintergrunddatei</translation>
    </message>
    <message>
        <source>No background file found! Create it like this:
a) Open VEK in your max-sized browser.
b) Make sure there is no collectible left on your map at the moment
c) Zoom out as far as possible
d) Move to a fixed position(e.g.: hitting 5 on your keyboard)
e) Grab a flowerbed or other 1x1 decorational item from you starmenu (Most of the map should apear greenish now)
f) Open this program, move the window somewhere in your screen where it only hides water
g) Hit Take Screen
h) Hit Save as BG

!Redo this everytime you move/erase/build new stuff on your map!</source>
        <translation>Keine Hintergrunddatei gefunden! So legst du sie an:
a) Öffne VEK in deinem Browser, das Fenster so groß wie möglich.
b) Sorg dafür, dass gerade kein Sammel-Item mehr auf deiner Karte liegt.
c) Zoom so weit wie möglich heraus.
d) Geh an eine feste Stelle (z. B. mit der Taste 5 auf deiner Tastatur).
e) Nimm ein Blumenbeet oder ein anderes 1x1-Deko-Item aus deinem Sternmenü (der Großteil der Karte sollte jetzt grünlich aussehen).
f) Öffne dieses Programm und schieb sein Fenster an eine Stelle, an der es nur Wasser verdeckt.
g) Klicke auf „Aufnehmen“.
h) Klicke auf „Als HG speichern“.

!Mach das jedes Mal neu, wenn du auf deiner Karte etwas verschiebst, abreißt oder neu baust!</translation>
    </message>
    <message>
        <source>%1 was not written: there is no screen image yet, hit Take Screen first.</source>
        <translation>%1 wurde nicht geschrieben: es gibt noch keinen Screenshot, klicke zuerst auf „Aufnehmen“.</translation>
    </message>
    <message>
        <source>Could not read %1</source>
        <translation>%1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Could not write %1</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Nothing was searched: there is no screen image yet, hit Take Screen first.</source>
        <translation>Es wurde nichts gesucht: es gibt noch keinen Screenshot, klicke zuerst auf „Aufnehmen“.</translation>
    </message>
    <message>
        <source>The results could not be written to results.dat: %1.</source>
        <translation>Die Ergebnisse konnten nicht in results.dat geschrieben werden: %1.</translation>
    </message>
    <message>
        <source>The difference image could not be written to div.png: %1.</source>
        <translation>Das Differenzbild konnte nicht in div.png geschrieben werden: %1.</translation>
    </message>
    <message>
        <source>Could not write config.cfg: the window&apos;s place, size and choices of this run will not be remembered.</source>
        <translation>config.cfg konnte nicht geschrieben werden: Platz, Größe und Einstellungen des Fensters aus dieser Sitzung werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>using footprints of %1 items
(halloween &amp; christmas included)</source>
        <translation>nutzt die Muster von %1 Items
(mit Halloween &amp; Weihnachten)</translation>
    </message>
    <message>
        <source>%1 could not be read: %2
Only the built-in items are searched for.</source>
        <translation>%1 konnte nicht gelesen werden: %2
Es wird nur nach den eingebauten Items gesucht.</translation>
    </message>
    <message>
        <source>These lines of %1 are wrong, their items are left out:
%2</source>
        <translation>Diese Zeilen von %1 sind falsch, ihre Items bleiben weg:
%2</translation>
    </message>
    <message>
        <source>Show on desktop has stopped: the connection to the desktop broke (%1). The finds stay in the preview; restart the program to see them on the desktop again.</source>
        <translation>„Auf dem Desktop zeigen“ ist ausgefallen: die Verbindung zum Desktop ist abgerissen (%1). Die Funde bleiben in der Vorschau; starte das Programm neu, um sie wieder auf dem Desktop zu sehen.</translation>
    </message>
    <message>
        <source>Stopped: the connection to the desktop broke. Restart the program to see the finds on the desktop.</source>
        <translation>Ausgefallen: die Verbindung zum Desktop ist abgerissen. Starte das Programm neu, um die Funde auf dem Desktop zu sehen.</translation>
    </message>
    <message>
        <source>Not available on this Wayland desktop: marks over the desktop would catch the clicks meant for the game. Log into an X11 session to see the finds on the desktop.</source>
        <translation>Auf diesem Wayland-Desktop nicht verfügbar: Markierungen über dem Desktop würden die Klicks abfangen, die fürs Spiel gedacht sind. Melde dich in einer X11-Sitzung an, um die Funde auf dem Desktop zu sehen.</translation>
    </message>
    <message>
        <source>Nothing to teach from: there is no screen image yet, hit Take Screen first.</source>
        <translation>Nichts zum Anlernen da: es gibt noch keinen Screenshot, klicke zuerst auf „Aufnehmen“.</translation>
    </message>
    <message>
        <source>Teach Item: click the new item on the preview (zoom in with the wheel to hit it well). Escape cancels.</source>
        <translation>Item anlernen: klicke in der Vorschau auf das neue Item (zoom mit dem Mausrad hinein, um es gut zu treffen). Escape bricht ab.</translation>
    </message>
    <message numerus="yes">
        <source>%n examples picked. Click the same spot on more items of this kind, then Learn. Backspace takes the last one back, Escape cancels.</source>
        <translation>
            <numerusform>%n Beispiel gewählt. Klicke auf dieselbe Stelle bei weiteren Items dieser Art, dann auf „Lernen“. Die Rücktaste nimmt das letzte zurück, Escape bricht ab.</numerusform>
            <numerusform>%n Beispiele gewählt. Klicke auf dieselbe Stelle bei weiteren Items dieser Art, dann auf „Lernen“. Die Rücktaste nimmt das letzte zurück, Escape bricht ab.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Learning the item from %n examples...</source>
        <translation>
            <numerusform>Das Item wird aus %n Beispiel gelernt …</numerusform>
            <numerusform>Das Item wird aus %n Beispielen gelernt …</numerusform>
        </translation>
    </message>
    <message>
        <source>The item could not be learned. %1
Pick other examples, or Cancel.</source>
        <translation>Das Item konnte nicht gelernt werden. %1
Wähle andere Beispiele oder klicke auf „Abbrechen“.</translation>
    </message>
    <message numerus="yes">
        <source>Learned from %n examples: %1 sample pixels tell this item from the rest of the screenshot.</source>
        <translation>
            <numerusform>Aus %n Beispiel gelernt: %1 Probepixel unterscheiden dieses Item vom Rest des Screenshots.</numerusform>
            <numerusform>Aus %n Beispielen gelernt: %1 Probepixel unterscheiden dieses Item vom Rest des Screenshots.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was not changed: %2</source>
        <translation>%1 wurde nicht geändert: %2</translation>
    </message>
    <message>
        <source>%1 was added to %2 and is searched for from the next find on.</source>
        <translation>%1 steht jetzt in %2 und wird ab der nächsten Suche mitgesucht.</translation>
    </message>
    <message>
        <source>%1 was taken out of %2.</source>
        <translation>%1 wurde aus %2 entfernt.</translation>
    </message>
    <message>
        <source>Remove Item</source>
        <translation>Item entfernen</translation>
    </message>
    <message>
        <source>Take this taught item out of %1:</source>
        <translation>Dieses angelernte Item aus %1 entfernen:</translation>
    </message>
    <message>
        <source>Give the item a name.</source>
        <translation>Gib dem Item einen Namen.</translation>
    </message>
    <message>
        <source>There is already an item named &apos;%1&apos;.</source>
        <translation>Es gibt schon ein Item namens „%1“.</translation>
    </message>
    <message>
        <source>There is no taught item to remove: %1 holds none.</source>
        <translation>Es gibt kein angelerntes Item zum Entfernen: %1 enthält keins.</translation>
    </message>
    <message>
        <source>VekFinder is taking the screen already; nothing more was asked of it.</source>
        <translation>VekFinder nimmt gerade schon den Bildschirm auf; es wurde nichts weiter verlangt.</translation>
    </message>
    <message>
        <source>VekFinder waits for you to close its message or dialog; it is in front now.</source>
        <translation>VekFinder wartet darauf, dass du seine Meldung oder seinen Dialog schließt; er ist jetzt vorne.</translation>
    </message>
    <message>
        <source>Give --take-screen or --find, not both.</source>
        <translation>Gib --take-screen oder --find an, nicht beides.</translation>
    </message>
    <message>
        <source>The VekFinder running in this folder does not answer; nothing was asked of it.</source>
        <translation>Der VekFinder, der in diesem Ordner läuft, antwortet nicht; es wurde nichts verlangt.</translation>
    </message>
    <message>
        <source>Usage: vekfinder [-d] [--own-folder] [--take-screen | --find]
Finds the collectible items on the VEK game map on your desktop.

  -d             debug mode: Save Screen, Load Screen and the time of each search
  --own-folder   keep the files in ~/.local/share/vekfinder, not in the folder it starts in
  --take-screen  take the screen, as the Take Screen button does
  --find         take the screen and find the items with the method of the chosen tab;
                 the finds show over the game with &quot;Show on desktop&quot; ticked,
                 else in the full window
  -h, --help     show this help

One VekFinder runs per folder: a later start in the same folder hands its
request to the running one, which comes forward, and ends.
See vekfinder(1).
</source>
        <translation>Aufruf: vekfinder [-d] [--own-folder] [--take-screen | --find]
Findet die Sammel-Items auf der Karte des Spiels VEK auf deinem Desktop.

  -d             Debug-Modus: „Bild speichern“, „Bild laden“ und die Zeit jeder Suche
  --own-folder   die Dateien in ~/.local/share/vekfinder ablegen, nicht im Startordner
  --take-screen  den Bildschirm aufnehmen, wie es der Knopf „Aufnehmen“ tut
  --find         den Bildschirm aufnehmen und die Items mit der Methode des gewählten
                 Reiters suchen; die Funde erscheinen über dem Spiel, wenn „Auf dem
                 Desktop zeigen“ angehakt ist, sonst im großen Fenster
  -h, --help     diese Hilfe zeigen

Pro Ordner läuft ein VekFinder: ein späterer Start im selben Ordner gibt seinen
Auftrag an den laufenden weiter, der nach vorne kommt, und beendet sich.
Siehe vekfinder(1).
</translation>
    </message>
    <message>
        <source>Another program already uses the key %1, so VekFinder cannot take it. Pick another key with Shortcut… in VekFinder&apos;s window.</source>
        <translation>Ein anderes Programm nutzt die Taste %1 schon, deshalb kann VekFinder sie nicht nehmen. Such dir mit „Tastenkürzel…“ im Fenster von VekFinder eine andere Taste aus.</translation>
    </message>
    <message>
        <source>The key %1 is not on this keyboard, so VekFinder cannot take it. Pick another key with Shortcut… in VekFinder&apos;s window.</source>
        <translation>Die Taste %1 gibt es auf dieser Tastatur nicht, deshalb kann VekFinder sie nicht nehmen. Such dir mit „Tastenkürzel…“ im Fenster von VekFinder eine andere Taste aus.</translation>
    </message>
    <message>
        <source>VekFinder cannot take %1 as its key: the key must be one key, alone or with Ctrl, Alt, Shift or Meta, such as a letter, a digit, F1 to F35, Pause, Print, Insert, Home or an arrow. Pick another key with Shortcut… in VekFinder&apos;s window.</source>
        <translation>VekFinder kann %1 nicht als Taste nehmen: es muss eine einzelne Taste sein, allein oder mit Strg, Alt, Umschalt oder Meta, etwa ein Buchstabe, eine Ziffer, F1 bis F35, Pause, Druck, Einfg, Pos1 oder eine Pfeiltaste. Such dir mit „Tastenkürzel…“ im Fenster von VekFinder eine andere Taste aus.</translation>
    </message>
    <message>
        <source>The X server refused the key %1 (error %2), so VekFinder cannot take it. Pick another key with Shortcut… in VekFinder&apos;s window.</source>
        <translation>Der X-Server hat die Taste %1 verweigert (Fehler %2), deshalb kann VekFinder sie nicht nehmen. Such dir mit „Tastenkürzel…“ im Fenster von VekFinder eine andere Taste aus.</translation>
    </message>
    <message>
        <source>VekFinder cannot take the key %1: this way of taking a key works only in an X11 session, and this session is not one.</source>
        <translation>VekFinder kann die Taste %1 nicht nehmen: auf diese Weise geht das nur in einer X11-Sitzung, und diese Sitzung ist keine.</translation>
    </message>
    <message>
        <source>VekFinder: Shortcut</source>
        <translation>VekFinder: Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;Key:</source>
        <translation>&amp;Taste:</translation>
    </message>
    <message>
        <source>Press this key in any window, the game&apos;s too, and VekFinder takes the screen and finds the items, as Take Screen and Find Objects do. With &quot;Show on desktop&quot; ticked the finds are circled over the game.</source>
        <translation>Drück diese Taste in irgendeinem Fenster, auch im Spiel, und VekFinder nimmt den Bildschirm auf und sucht die Items, wie es „Aufnehmen“ und „Suchen“ tun. Ist „Auf dem Desktop zeigen“ angehakt, werden die Funde über dem Spiel eingekreist.</translation>
    </message>
    <message>
        <source>GNOME lets no program take a key for itself. Open Settings, Keyboard, View and Customise Shortcuts, Custom Shortcuts, and add a shortcut named VekFinder with this command and the key you pick:</source>
        <translation>GNOME lässt kein Programm selbst eine Taste belegen. Öffne Einstellungen, Tastatur, Tastenkürzel anzeigen und anpassen, Eigene Tastenkürzel, und füge ein Tastenkürzel namens VekFinder mit diesem Befehl und der Taste deiner Wahl hinzu:</translation>
    </message>
    <message>
        <source>sway binds keys in its own configuration. Add this line to ~/.config/sway/config, then reload sway (Super+Shift+C):</source>
        <translation>sway belegt Tasten in seiner eigenen Konfiguration. Füge diese Zeile in ~/.config/sway/config ein und lade sway dann neu (Super+Umschalt+C):</translation>
    </message>
    <message>
        <source>This desktop lets no program take a key for itself. Bind this command to the key you pick in the desktop&apos;s keyboard settings:</source>
        <translation>Dieser Desktop lässt kein Programm selbst eine Taste belegen. Leg diesen Befehl in den Tastatureinstellungen des Desktops auf die Taste deiner Wahl:</translation>
    </message>
    <message>
        <source>The command to bind</source>
        <translation>Der Befehl für die Taste</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Take the screen and find the items</source>
        <translation>Bildschirm aufnehmen und die Items suchen</translation>
    </message>
    <message>
        <source>VekFinder cannot take the key %1: this desktop offers programs no global shortcuts (xdg-desktop-portal with the GlobalShortcuts portal).</source>
        <translation>VekFinder kann die Taste %1 nicht nehmen: dieser Desktop bietet Programmen keine globalen Tastenkürzel (xdg-desktop-portal mit dem GlobalShortcuts-Portal).</translation>
    </message>
    <message>
        <source>The desktop refused VekFinder the key %1. Pick another key with Shortcut… in VekFinder&apos;s window.</source>
        <translation>Der Desktop hat VekFinder die Taste %1 verweigert. Such dir mit „Tastenkürzel…“ im Fenster von VekFinder eine andere Taste aus.</translation>
    </message>
    <message>
        <source>The desktop&apos;s question about the key %1 was cancelled, so VekFinder has no key. Pick the key again with Shortcut… in VekFinder&apos;s window to be asked again.</source>
        <translation>Die Frage des Desktops nach der Taste %1 wurde abgebrochen, deshalb hat VekFinder keine Taste. Wähl die Taste mit „Tastenkürzel…“ im Fenster von VekFinder noch einmal, dann wirst du wieder gefragt.</translation>
    </message>
    <message>
        <source>VekFinder could not ask the desktop for the key %1: %2</source>
        <translation>VekFinder konnte den Desktop nicht nach der Taste %1 fragen: %2</translation>
    </message>
    <message>
        <source>The desktop keeps %1 as VekFinder&apos;s key, not %2. Press %1, or change the key in the desktop&apos;s shortcut settings (System Settings, Shortcuts on KDE Plasma).</source>
        <translation>Der Desktop behält %1 als Taste von VekFinder, nicht %2. Drück %1 oder ändere die Taste in den Tastenkürzel-Einstellungen des Desktops (Systemeinstellungen, Kurzbefehle unter KDE Plasma).</translation>
    </message>
    <message numerus="yes">
        <source>%n more lines are wrong and not listed; their items are left out too.</source>
        <translation>
            <numerusform>%n weitere Zeile ist falsch und nicht aufgeführt; ihr Item bleibt auch weg.</numerusform>
            <numerusform>%n weitere Zeilen sind falsch und nicht aufgeführt; ihre Items bleiben auch weg.</numerusform>
        </translation>
    </message>
    <message>
        <source>The item %1 matches %2 places or more on this screenshot: its footprint is too loose. Narrow its colour boxes in %3 or teach it again.</source>
        <translation>Das Item %1 passt auf %2 oder mehr Stellen dieses Screenshots: sein Muster ist zu ungenau. Mach seine Farbbereiche in %3 enger oder lerne es neu an.</translation>
    </message>
    <message numerus="yes">
        <source>%n more items match too many places as well.</source>
        <translation>
            <numerusform>%n weiteres Item passt auch auf zu viele Stellen.</numerusform>
            <numerusform>%n weitere Items passen auch auf zu viele Stellen.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 switches the console on Linux and never reaches a program. Pick another key with Shortcut… in VekFinder&apos;s window.</source>
        <translation>%1 schaltet unter Linux die Konsole um und kommt nie bei einem Programm an. Such dir mit „Tastenkürzel…“ im Fenster von VekFinder eine andere Taste aus.</translation>
    </message>
    <message>
        <source>To see the finds on the desktop, turn on &quot;VekFinder circles&quot; in the Extensions app. Just installed VekFinder? Log out and in once first: GNOME looks for new extensions only when you log in.</source>
        <translation>Um die Funde auf dem Desktop zu sehen, schalte „VekFinder circles“ in der App „Erweiterungen“ ein. Du hast VekFinder gerade erst installiert? Melde dich vorher einmal ab und wieder an: GNOME sucht nur bei der Anmeldung nach neuen Erweiterungen.</translation>
    </message>
    <message>
        <source>The search stopped at %1 finds on this screenshot, more than any map shows. These items match too many places together; narrow their colour boxes in %2 or teach them again:</source>
        <translation>Die Suche hat bei %1 Funden auf diesem Screenshot aufgehört, mehr als eine Karte je zeigt. Diese Items passen zusammen auf zu viele Stellen; mach ihre Farbbereiche in %2 enger oder lerne sie neu an:</translation>
    </message>
    <message numerus="yes">
        <source>%n more items.</source>
        <translation>
            <numerusform>%n weiteres Item.</numerusform>
            <numerusform>%n weitere Items.</numerusform>
        </translation>
    </message>
    <message>
        <source>The search stopped at %1 building sites on this screenshot, more than any map shows: the screenshot and the background differ nearly everywhere. Save a background of this map again.</source>
        <translation>Die Suche hat bei %1 Baustellen auf diesem Screenshot aufgehört, mehr als eine Karte je zeigt: Screenshot und Hintergrund unterscheiden sich fast überall. Speichere den Hintergrund dieser Karte neu.</translation>
    </message>
    <message>
        <source>This VekFinder cannot see whether one already runs in this folder, so it starts a window of its own.</source>
        <translation>Dieser VekFinder kann nicht sehen, ob in diesem Ordner schon einer läuft; deshalb öffnet er ein eigenes Fenster.</translation>
    </message>
    <message>
        <source>Windows refused the key %1 (error %2), so VekFinder cannot take it. Pick another key with Shortcut… in VekFinder&apos;s window.</source>
        <translation>Windows hat die Taste %1 verweigert (Fehler %2), deshalb kann VekFinder sie nicht nehmen. Such dir mit „Tastenkürzel…“ im Fenster von VekFinder eine andere Taste aus.</translation>
    </message>
    <message>
        <source>Not available on this desktop: VekFinder cannot show marks over it. The finds are in the preview and in results.dat.</source>
        <translation>Auf diesem Desktop nicht verfügbar: VekFinder kann keine Markierungen darüber zeigen. Die Funde stehen in der Vorschau und in results.dat.</translation>
    </message>
</context>
<context>
    <name>VekFinder</name>
    <message>
        <source>Take Screen</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Find Objects</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Discovered:</source>
        <translation>Gefunden:</translation>
    </message>
    <message>
        <source>Pixel-Finder</source>
        <translation>Pixelsuche</translation>
    </message>
    <message>
        <source>using footprints of 9 items
(halloween &amp; christmas included)</source>
        <translation>nutzt die Muster von 9 Items
(mit Halloween &amp; Weihnachten)</translation>
    </message>
    <message>
        <source>Save Screen</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Load Screen</source>
        <translation>Bild laden</translation>
    </message>
    <message>
        <source>Building-Site-Finder</source>
        <translation>Baustellensuche</translation>
    </message>
    <message>
        <source>Show BG</source>
        <translation>HG zeigen</translation>
    </message>
    <message>
        <source>Save as BG</source>
        <translation>Als HG speichern</translation>
    </message>
    <message>
        <source>onTop</source>
        <translation>Immer oben</translation>
    </message>
    <message>
        <source>Show on desktop</source>
        <translation>Auf dem Desktop zeigen</translation>
    </message>
    <message>
        <source>Show the list of finds beside the preview</source>
        <translation>Die Liste der Funde neben der Vorschau zeigen</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Teach the Pixel-Finder a new item from examples on this screenshot</source>
        <translation>Der Pixelsuche ein neues Item anhand von Beispielen auf diesem Screenshot beibringen</translation>
    </message>
    <message>
        <source>Teach Item</source>
        <translation>Item anlernen</translation>
    </message>
    <message>
        <source>Take an item you taught out of footprints.txt</source>
        <translation>Ein Item, das du angelernt hast, aus footprints.txt entfernen</translation>
    </message>
    <message>
        <source>Remove Item</source>
        <translation>Item entfernen</translation>
    </message>
    <message>
        <source>The key that takes the screen and finds the items, even while the game is in front</source>
        <translation>Die Taste, die den Bildschirm aufnimmt und die Items sucht, auch wenn das Spiel vorne ist</translation>
    </message>
    <message>
        <source>Shortcut…</source>
        <translation>Tastenkürzel…</translation>
    </message>
    <message>
        <source>Learn the item from the examples picked on the preview</source>
        <translation>Das Item aus den Beispielen lernen, die du in der Vorschau gewählt hast</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Lernen</translation>
    </message>
    <message>
        <source>Stop teaching; nothing is changed</source>
        <translation>Anlernen abbrechen; nichts wird geändert</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>!!Zoom out as far as possible!!</source>
        <translation>!!Zoom so weit wie möglich heraus!!</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Finds</source>
        <translation>Funde</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>cannot open the display; start it from a desktop session.</source>
        <translation>kann die Anzeige nicht öffnen; starte VekFinder aus einer Desktop-Sitzung heraus.</translation>
    </message>
    <message>
        <source>cannot open the display %1; start it from a desktop session.</source>
        <translation>kann die Anzeige %1 nicht öffnen; starte VekFinder aus einer Desktop-Sitzung heraus.</translation>
    </message>
    <message>
        <source>cannot make or enter its folder %1: %2</source>
        <translation>kann seinen Ordner %1 nicht anlegen oder betreten: %2</translation>
    </message>
</context>
<context>
    <name>vekfind</name>
    <message>
        <source>Try &apos;vekfind --help&apos; for more information.</source>
        <translation>„vekfind --help“ gibt weitere Informationen.</translation>
    </message>
    <message>
        <source>pixel: match the item footprints (default); site: compare with the background image.</source>
        <translation>pixel: die Muster der Items suchen (Standard); site: mit dem Hintergrundbild vergleichen.</translation>
    </message>
    <message>
        <source>Background image for --method site (default: background.png).</source>
        <translation>Hintergrundbild für --method site (Standard: background.png).</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Write the result lines to FILE instead of standard output.</source>
        <translation>Die Ergebniszeilen in DATEI statt auf die Standardausgabe schreiben.</translation>
    </message>
    <message>
        <source>Write the image with every find circled to FILE.</source>
        <translation>Das Bild mit jedem Fund eingekreist in DATEI schreiben.</translation>
    </message>
    <message>
        <source>Write the difference image with its blue squares to FILE (site only).</source>
        <translation>Das Differenzbild mit seinen blauen Quadraten in DATEI schreiben (nur site).</translation>
    </message>
    <message>
        <source>Also match the items of the footprint file FILE, after the built-in ones (pixel only).</source>
        <translation>Auch die Items der Musterdatei DATEI suchen, nach den eingebauten (nur pixel).</translation>
    </message>
    <message>
        <source>Print every item footprint (built-in and --footprints) in the footprint file&apos;s format and exit.</source>
        <translation>Jedes Muster (eingebaute und --footprints) im Format der Musterdatei ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Learn the footprint of the item NAME shown at the --at points of IMAGE and print it in the footprint file&apos;s format.</source>
        <translation>Das Muster des Items NAME lernen, das an den --at-Punkten von BILD zu sehen ist, und im Format der Musterdatei ausgeben.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>With --learn: a point X,Y on one example of the item; the first is where every find is reported, the others may be up to 3 pixels off.</source>
        <translation>Mit --learn: ein Punkt X,Y auf einem Beispiel des Items; am ersten wird jeder Fund gemeldet, die anderen dürfen bis zu 3 Pixel daneben liegen.</translation>
    </message>
    <message>
        <source>With --learn: a picture where the item must not be found.</source>
        <translation>Mit --learn: ein Bild, auf dem das Item nicht gefunden werden darf.</translation>
    </message>
    <message>
        <source>IMAGE</source>
        <translation>BILD</translation>
    </message>
    <message>
        <source>With --learn: the mark colour (default #ff0000).</source>
        <translation>Mit --learn: die Farbe der Markierung (Standard #ff0000).</translation>
    </message>
    <message>
        <source>--learn needs at least one --at X,Y</source>
        <translation>--learn braucht mindestens ein --at X,Y</translation>
    </message>
    <message>
        <source>--at takes X,Y, not &apos;%1&apos;</source>
        <translation>--at nimmt X,Y, nicht „%1“</translation>
    </message>
    <message>
        <source>--learn needs an item name</source>
        <translation>--learn braucht einen Item-Namen</translation>
    </message>
    <message>
        <source>--mark takes a colour such as #dcaa28, not &apos;%1&apos;</source>
        <translation>--mark nimmt eine Farbe wie #dcaa28, nicht „%1“</translation>
    </message>
    <message>
        <source>--%1 needs --learn</source>
        <translation>--%1 braucht --learn</translation>
    </message>
    <message>
        <source>unknown method &apos;%1&apos; (use pixel or site)</source>
        <translation>unbekannte Methode „%1“ (nimm pixel oder site)</translation>
    </message>
    <message>
        <source>--diff needs --method site</source>
        <translation>--diff braucht --method site</translation>
    </message>
    <message>
        <source>--background needs --method site</source>
        <translation>--background braucht --method site</translation>
    </message>
    <message>
        <source>--footprints needs --method pixel</source>
        <translation>--footprints braucht --method pixel</translation>
    </message>
    <message>
        <source>Finds VEK collectibles on a saved screenshot and prints one line per find,
as the VekFinder window writes them to results.dat.</source>
        <translation>Findet VEK-Sammel-Items auf einem gespeicherten Screenshot und gibt je Fund eine Zeile aus,
so wie das Fenster von VekFinder sie in results.dat schreibt.</translation>
    </message>
    <message>
        <source>The screenshot to search.</source>
        <translation>Der Screenshot, der durchsucht wird.</translation>
    </message>
    <message>
        <source>--list-footprints takes no IMAGE</source>
        <translation>--list-footprints nimmt kein BILD</translation>
    </message>
    <message>
        <source>no IMAGE given</source>
        <translation>kein BILD angegeben</translation>
    </message>
    <message>
        <source>only one IMAGE can be searched at a time</source>
        <translation>es kann nur ein BILD auf einmal durchsucht werden</translation>
    </message>
    <message numerus="yes">
        <source>%n more lines cannot be used and are not listed; their items are left out too.</source>
        <translation>
            <numerusform>%n weitere Zeile ist unbrauchbar und nicht aufgeführt; ihr Item bleibt auch weg.</numerusform>
            <numerusform>%n weitere Zeilen sind unbrauchbar und nicht aufgeführt; ihre Items bleiben auch weg.</numerusform>
        </translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
    </message>
    <message>
        <source>the footprint file</source>
        <translation>der Musterdatei</translation>
    </message>
    <message>
        <source>The item %1 matches %2 places or more on this screenshot: its footprint is too loose. Narrow its colour boxes in %3 or learn it again with --learn.</source>
        <translation>Das Item %1 passt auf %2 oder mehr Stellen dieses Screenshots: sein Muster ist zu ungenau. Mach seine Farbbereiche in %3 enger oder lerne es mit --learn neu.</translation>
    </message>
    <message numerus="yes">
        <source>%n more items match too many places as well.</source>
        <translation>
            <numerusform>%n weiteres Item passt auch auf zu viele Stellen.</numerusform>
            <numerusform>%n weitere Items passen auch auf zu viele Stellen.</numerusform>
        </translation>
    </message>
    <message>
        <source>an item of that name is already known</source>
        <translation>ein Item dieses Namens ist schon bekannt</translation>
    </message>
    <message>
        <source>The search stopped at %1 building sites on this screenshot, more than any map shows: the screenshot and the background differ nearly everywhere.</source>
        <translation>Die Suche hat bei %1 Baustellen auf diesem Screenshot aufgehört, mehr als eine Karte je zeigt: Screenshot und Hintergrund unterscheiden sich fast überall.</translation>
    </message>
    <message>
        <source>The search stopped at %1 finds on this screenshot, more than any map shows. These items match too many places together; narrow their colour boxes in %2 or learn them again with --learn:</source>
        <translation>Die Suche hat bei %1 Funden auf diesem Screenshot aufgehört, mehr als eine Karte je zeigt. Diese Items passen zusammen auf zu viele Stellen; mach ihre Farbbereiche in %2 enger oder lerne sie mit --learn neu:</translation>
    </message>
    <message numerus="yes">
        <source>%n more items.</source>
        <translation>
            <numerusform>%n weiteres Item.</numerusform>
            <numerusform>%n weitere Items.</numerusform>
        </translation>
    </message>
</context>
</TS>
