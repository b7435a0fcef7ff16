<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Lumrik</source>
        <translation>Über Lumrik</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (Build %2)</translation>
    </message>
    <message>
        <source>A desktop client for Orvendel.</source>
        <translation>Ein Desktop-Client für Orvendel.</translation>
    </message>
</context>
<context>
    <name>AccountHeader</name>
    <message>
        <source>Account picture</source>
        <translation>Kontobild</translation>
    </message>
    <message>
        <source>● Connected</source>
        <translation>● Verbunden</translation>
    </message>
    <message>
        <source>○ Not connected</source>
        <translation>○ Nicht verbunden</translation>
    </message>
</context>
<context>
    <name>AddContactDialog</name>
    <message>
        <source>Add a friend</source>
        <translation>Freund hinzufügen</translation>
    </message>
    <message>
        <source>Your friend can push to you and you can push to your friend.</source>
        <translation>Sie und Ihr Freund können sich gegenseitig Pushes senden.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Email:</source>
        <translation>&amp;E-Mail:</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
</context>
<context>
    <name>AddSubscriptionDialog</name>
    <message>
        <source>Add a subscription</source>
        <translation>Abonnement hinzufügen</translation>
    </message>
    <message>
        <source>Subscribe to a channel</source>
        <translation>Kanal abonnieren</translation>
    </message>
    <message>
        <source>Enter the tag of a channel to receive its pushes.</source>
        <translation>Geben Sie die Kennung eines Kanals ein, um seine Pushes zu erhalten.</translation>
    </message>
    <message>
        <source>Channel tag</source>
        <translation>Kanalkennung</translation>
    </message>
    <message>
        <source>Channel &amp;tag:</source>
        <translation>&amp;Kanalkennung:</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonnieren</translation>
    </message>
</context>
<context>
    <name>AgeText</name>
    <message>
        <source>Just now</source>
        <translation>Gerade eben</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <translation>
            <numerusform>Vor %n Sekunde</numerusform>
            <numerusform>Vor %n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>A minute ago</source>
        <translation>Vor einer Minute</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>Vor %n Minute</numerusform>
            <numerusform>Vor %n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>An hour ago</source>
        <translation>Vor einer Stunde</translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>Vor %n Stunde</numerusform>
            <numerusform>Vor %n Stunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>Vor %n Tag</numerusform>
            <numerusform>Vor %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Letzte Woche</translation>
    </message>
</context>
<context>
    <name>Alert</name>
    <message>
        <source>Communication failure</source>
        <translation>Kommunikationsfehler</translation>
    </message>
</context>
<context>
    <name>BackgroundLife</name>
    <message>
        <source>Lumrik keeps running to show your pushes; open it from the applications menu</source>
        <translation>Lumrik läuft weiter, um Ihre Pushes anzuzeigen; öffnen Sie es über das Anwendungsmenü</translation>
    </message>
    <message>
        <source>Lumrik shows your pushes while its window is closed.</source>
        <translation>Lumrik zeigt Ihre Pushes auch bei geschlossenem Fenster an.</translation>
    </message>
</context>
<context>
    <name>CapturePreviewWindow</name>
    <message>
        <source>Screen capture</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>The capture file is gone.</source>
        <translation>Die Aufnahmedatei ist nicht mehr vorhanden.</translation>
    </message>
</context>
<context>
    <name>CommandClient</name>
    <message>
        <source>lumrik: the running Lumrik ended the conversation.
</source>
        <translation>lumrik: das laufende Lumrik hat die Verbindung beendet.
</translation>
    </message>
    <message>
        <source>lumrik: interrupted.
</source>
        <translation>lumrik: unterbrochen.
</translation>
    </message>
    <message>
        <source>lumrik: cannot reach the running Lumrik: %1
</source>
        <translation>lumrik: das laufende Lumrik ist nicht erreichbar: %1
</translation>
    </message>
    <message>
        <source>lumrik: cannot start Lumrik.
</source>
        <translation>lumrik: Lumrik kann nicht gestartet werden.
</translation>
    </message>
    <message>
        <source>lumrik: Lumrik did not start in time.
</source>
        <translation>lumrik: Lumrik ist nicht rechtzeitig gestartet.
</translation>
    </message>
    <message>
        <source>lumrik: the Lumrik socket belongs to another user.
</source>
        <translation>lumrik: der Socket von Lumrik gehört einem anderen Benutzer.
</translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik answered something unreadable.
</source>
        <translation>lumrik: das laufende Lumrik hat unlesbar geantwortet.
</translation>
    </message>
</context>
<context>
    <name>CommandDispatcher</name>
    <message>
        <source>Lumrik is still starting.
</source>
        <translation>Lumrik startet noch.
</translation>
    </message>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation>Nicht bei Lumrik angemeldet.
</translation>
    </message>
    <message>
        <source>No such file: %1
</source>
        <translation>Datei nicht gefunden: %1
</translation>
    </message>
    <message>
        <source>Already signed in.
</source>
        <translation>Bereits angemeldet.
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>--%1 given twice</source>
        <translation>--%1 wurde zweimal angegeben</translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation>--%1 erwartet keinen Wert</translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation>--%1 benötigt einen Wert</translation>
    </message>
    <message>
        <source>Usage: lumrik targets [--json]
Lists where pushes can go: kind, name and target identifier.
</source>
        <translation>Aufruf: lumrik targets [--json]
Listet auf, wohin Pushes gehen können: Art, Name und Zielkennung.
</translation>
    </message>
    <message>
        <source>Usage: lumrik push note --to TARGET [--title TEXT] [--body TEXT]
       lumrik push link --to TARGET [--title TEXT] [--url URL]
       lumrik push list --to TARGET [--title TEXT] [--item TEXT]...
       lumrik push address --to TARGET [--name TEXT] [--address TEXT]
       lumrik push file --to TARGET PATH
Sends a push. TARGET is a target identifier or name (see lumrik targets).
Files must be smaller than 20 MB.
</source>
        <translation>Aufruf: lumrik push note --to ZIEL [--title TEXT] [--body TEXT]
        lumrik push link --to ZIEL [--title TEXT] [--url URL]
        lumrik push list --to ZIEL [--title TEXT] [--item TEXT]...
        lumrik push address --to ZIEL [--name TEXT] [--address TEXT]
        lumrik push file --to ZIEL PFAD
Sendet einen Push. ZIEL ist eine Zielkennung oder ein Name (siehe lumrik targets).
Dateien müssen kleiner als 20 MB sein.
</translation>
    </message>
    <message>
        <source>Usage: lumrik list [--to TARGET | --from NAME] [--search TEXT] [--limit N] [--json]
Lists the stored pushes, newest first.
</source>
        <translation>Aufruf: lumrik list [--to ZIEL | --from NAME] [--search TEXT] [--limit N] [--json]
Listet die gespeicherten Pushes auf, die neuesten zuerst.
</translation>
    </message>
    <message>
        <source>Usage: lumrik watch [--json]
Prints each new push and each phone notification as it arrives, until interrupted.
</source>
        <translation>Aufruf: lumrik watch [--json]
Gibt jeden neuen Push und jede Telefonbenachrichtigung beim Eintreffen aus, bis zum Abbruch.
</translation>
    </message>
    <message>
        <source>Usage: lumrik sms --phone NAME --to NUMBER TEXT
Sends a text message through one of the account&apos;s phones.
</source>
        <translation>Aufruf: lumrik sms --phone NAME --to NUMMER TEXT
Sendet eine Textnachricht über eines der Telefone des Kontos.
</translation>
    </message>
    <message>
        <source>Usage: lumrik status
Shows the sign-in, the stream connection and what the store holds.
</source>
        <translation>Aufruf: lumrik status
Zeigt die Anmeldung, die Stream-Verbindung und den Inhalt des Speichers.
</translation>
    </message>
    <message>
        <source>Usage: lumrik sign-in [--print-url]
Opens the sign-in page, or prints its address.
</source>
        <translation>Aufruf: lumrik sign-in [--print-url]
Öffnet die Anmeldeseite oder gibt ihre Adresse aus.
</translation>
    </message>
    <message>
        <source>Usage: lumrik sign-out
Signs out of the account.
</source>
        <translation>Aufruf: lumrik sign-out
Meldet sich vom Konto ab.
</translation>
    </message>
    <message>
        <source>Usage: lumrik send FILE|URL|TEXT...
       lumrik send -
Opens the panel with the files, address or text (- reads standard input).
</source>
        <translation>Aufruf: lumrik send DATEI|URL|TEXT...
        lumrik send -
Öffnet das Panel mit den Dateien, der Adresse oder dem Text (- liest die Standardeingabe).
</translation>
    </message>
    <message>
        <source>lumrik %1: %2 (see lumrik %1 --help)</source>
        <translation>lumrik %1: %2 (siehe lumrik %1 --help)</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>unerwartetes Argument %1</translation>
    </message>
    <message>
        <source>--to and --from exclude each other</source>
        <translation>--to und --from schließen einander aus</translation>
    </message>
    <message>
        <source>--limit needs a positive number</source>
        <translation>--limit benötigt eine positive Zahl</translation>
    </message>
    <message>
        <source>--%1 is required</source>
        <translation>--%1 ist erforderlich</translation>
    </message>
    <message>
        <source>the message text is missing</source>
        <translation>der Nachrichtentext fehlt</translation>
    </message>
    <message>
        <source>the kind of push is missing</source>
        <translation>die Art des Pushes fehlt</translation>
    </message>
    <message>
        <source>unknown kind %1</source>
        <translation>unbekannte Art %1</translation>
    </message>
    <message>
        <source>--to is required</source>
        <translation>--to ist erforderlich</translation>
    </message>
    <message>
        <source>one file path is required</source>
        <translation>ein Dateipfad ist erforderlich</translation>
    </message>
    <message>
        <source>nothing to send</source>
        <translation>nichts zu senden</translation>
    </message>
    <message>
        <source>lumrik: unknown command %1 (see lumrik --help)</source>
        <translation>lumrik: unbekannter Befehl %1 (siehe lumrik --help)</translation>
    </message>
    <message>
        <source>Commands:
  targets [--json]                  where pushes can go
  push note|link|list|address|file  send a push (lumrik push --help)
  list [--to T|--from N] [--search TEXT] [--limit N] [--json]
                                    the stored pushes, newest first
  watch [--json]                    new pushes and phone notifications
  sms --phone NAME --to NUMBER TEXT send a text message through a phone
  status                            sign-in, stream and store
  send FILE|URL|TEXT... | send -    open the panel with this content
  sign-in [--print-url]             sign in
  sign-out                          sign out
Each command takes --help.</source>
        <translation>Befehle:
  targets [--json]                  wohin Pushes gehen können
  push note|link|list|address|file  einen Push senden (lumrik push --help)
  list [--to Z|--from N] [--search TEXT] [--limit N] [--json]
                                    die gespeicherten Pushes, neueste zuerst
  watch [--json]                    neue Pushes und Telefonbenachrichtigungen
  sms --phone NAME --to NUMMER TEXT eine Textnachricht über ein Telefon senden
  status                            Anmeldung, Stream und Speicher
  send DATEI|URL|TEXT... | send -   das Panel mit diesem Inhalt öffnen
  sign-in [--print-url]             anmelden
  sign-out                          abmelden
Jeder Befehl versteht --help.</translation>
    </message>
</context>
<context>
    <name>CommandReports</name>
    <message>
        <source>Signed in as %1
</source>
        <translation>Angemeldet als %1
</translation>
    </message>
    <message>
        <source>Not signed in
</source>
        <translation>Nicht angemeldet
</translation>
    </message>
    <message>
        <source>Stream: connected
</source>
        <translation>Stream: verbunden
</translation>
    </message>
    <message>
        <source>Stream: not connected
</source>
        <translation>Stream: nicht verbunden
</translation>
    </message>
    <message numerus="yes">
        <source>%n pushes</source>
        <translation>
            <numerusform>%n Push</numerusform>
            <numerusform>%n Pushes</numerusform>
        </translation>
    </message>
    <message>
        <source>Store: %1
</source>
        <translation>Speicher: %1
</translation>
    </message>
    <message numerus="yes">
        <source>%n devices</source>
        <translation>
            <numerusform>%n Gerät</numerusform>
            <numerusform>%n Geräte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contacts</source>
        <translation>
            <numerusform>%n Kontakt</numerusform>
            <numerusform>%n Kontakte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n grants</source>
        <translation>
            <numerusform>%n Freigabe</numerusform>
            <numerusform>%n Freigaben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n subscriptions</source>
        <translation>
            <numerusform>%n Abonnement</numerusform>
            <numerusform>%n Abonnements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n channels</source>
        <translation>
            <numerusform>%n Kanal</numerusform>
            <numerusform>%n Kanäle</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandServer</name>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation>Nicht bei Lumrik angemeldet.
</translation>
    </message>
</context>
<context>
    <name>ComposeSmsDialog</name>
    <message>
        <source>Send a text message</source>
        <translation>Textnachricht senden</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>No phone sends text messages</source>
        <translation>Kein Telefon kann Textnachrichten senden</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Name or number</source>
        <translation>Name oder Nummer</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Characters left and parts</source>
        <translation>Verbleibende Zeichen und Teile</translation>
    </message>
    <message>
        <source>&amp;Phone:</source>
        <translation>&amp;Telefon:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;An:</translation>
    </message>
    <message>
        <source>&amp;Message:</source>
        <translation>&amp;Nachricht:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>ComposerFile</name>
    <message>
        <source>Read error</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Could not open the selected file.</source>
        <translation>Die ausgewählte Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>File is too big</source>
        <translation>Datei ist zu groß</translation>
    </message>
    <message>
        <source>The file must be smaller than 20MB.</source>
        <translation>Die Datei muss kleiner als 20 MB sein.</translation>
    </message>
    <message>
        <source>Could not encode the dropped image.</source>
        <translation>Das abgelegte Bild konnte nicht kodiert werden.</translation>
    </message>
</context>
<context>
    <name>ComposerPages</name>
    <message>
        <source>%1:</source>
        <comment>a field&apos;s label</comment>
        <translation>%1:</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Chosen file</source>
        <translation>Ausgewählte Datei</translation>
    </message>
    <message>
        <source>Drop a file here, or double-click to choose one</source>
        <translation>Legen Sie eine Datei hier ab oder doppelklicken Sie, um eine auszuwählen</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>Datei auswählen …</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>Keine Datei ausgewählt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Capture the screen and send it as a picture.</source>
        <translation>Nehmen Sie den Bildschirm auf und senden Sie ihn als Bild.</translation>
    </message>
    <message>
        <source>Whole Screen</source>
        <translation>Ganzer Bildschirm</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Capture the whole screen</source>
        <translation>Gesamten Bildschirm aufnehmen</translation>
    </message>
    <message>
        <source>Capture a window</source>
        <translation>Ein Fenster aufnehmen</translation>
    </message>
    <message>
        <source>Capture an area</source>
        <translation>Einen Bereich aufnehmen</translation>
    </message>
    <message>
        <source>Screen captured. Press Send to send it.</source>
        <translation>Bildschirmfoto aufgenommen. Klicken Sie auf „Senden“, um es zu senden.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Preview the capture</source>
        <translation>Vorschau der Aufnahme</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Discard the capture</source>
        <translation>Aufnahme verwerfen</translation>
    </message>
    <message>
        <source>Hide this panel</source>
        <translation>Dieses Panel ausblenden</translation>
    </message>
    <message>
        <source>Hide this window</source>
        <translation>Dieses Fenster ausblenden</translation>
    </message>
</context>
<context>
    <name>ContactsCellDelegate</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>ContactsView</name>
    <message>
        <source>Devices, friends and subscriptions</source>
        <translation>Geräte, Freunde und Abonnements</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Löschen …</translation>
    </message>
    <message>
        <source>Add friend…</source>
        <translation>Freund hinzufügen …</translation>
    </message>
    <message>
        <source>Add subscription…</source>
        <translation>Abonnement hinzufügen …</translation>
    </message>
    <message>
        <source>Add a friend or a subscription</source>
        <translation>Einen Freund oder ein Abonnement hinzufügen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
</context>
<context>
    <name>DeleteDeviceDialog</name>
    <message>
        <source>Are you sure you want to delete %1?</source>
        <translation>Möchten Sie %1 wirklich löschen?</translation>
    </message>
    <message>
        <source>You will no longer be able to push to this device. This operation cannot be undone</source>
        <translation>Sie können diesem Gerät keine Pushes mehr senden. Dieser Vorgang kann nicht rückgängig gemacht werden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>You will no longer be able to push to this friend. This operation cannot be undone</source>
        <translation>Sie können diesem Freund keine Pushes mehr senden. Dieser Vorgang kann nicht rückgängig gemacht werden</translation>
    </message>
    <message>
        <source>Are you sure you want to unsubscribe from %1?</source>
        <translation>Möchten Sie das Abonnement von %1 wirklich beenden?</translation>
    </message>
    <message>
        <source>You will no longer receive updates from this channel. This operation cannot be undone</source>
        <translation>Sie erhalten keine Neuigkeiten mehr von diesem Kanal. Dieser Vorgang kann nicht rückgängig gemacht werden</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Abbestellen</translation>
    </message>
    <message>
        <source>This item cannot be deleted here.</source>
        <translation>Dieser Eintrag kann hier nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>DeletePushesDialog</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete these items?</source>
        <translation>Möchten Sie diese Einträge wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this item?</source>
        <translation>Möchten Sie diesen Eintrag wirklich löschen?</translation>
    </message>
    <message>
        <source>This operation cannot be undone</source>
        <translation>Dieser Vorgang kann nicht rückgängig gemacht werden</translation>
    </message>
</context>
<context>
    <name>DesktopClipboard</name>
    <message>
        <source>This desktop lets Lumrik see the clipboard only while its window is active</source>
        <translation>In dieser Arbeitsumgebung sieht Lumrik die Zwischenablage nur, solange sein Fenster aktiv ist</translation>
    </message>
</context>
<context>
    <name>DetailsPane</name>
    <message>
        <source>Push details</source>
        <translation>Push-Details</translation>
    </message>
    <message>
        <source>No push selected</source>
        <translation>Kein Push ausgewählt</translation>
    </message>
    <message>
        <source>Push type</source>
        <translation>Art des Pushes</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Reactivate</source>
        <translation>Reaktivieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Could not open link</source>
        <translation>Link konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The received URL was invalid.</source>
        <translation>Die empfangene URL ist ungültig.</translation>
    </message>
    <message>
        <source>Resource is not a regular file (%1).</source>
        <translation>Die Ressource ist keine reguläre Datei (%1).</translation>
    </message>
    <message>
        <source>Would you like to download this file?</source>
        <translation>Möchten Sie diese Datei herunterladen?</translation>
    </message>
    <message>
        <source>The file could not be found on current default downloads folder.</source>
        <translation>Die Datei wurde im aktuellen Standardordner für Downloads nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Check your network connection and try again.</source>
        <translation>Überprüfen Sie Ihre Netzwerkverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The service answered: %1.</source>
        <translation>Der Dienst antwortete: %1.</translation>
    </message>
    <message>
        <source>The service could not handle the request. Try again later.</source>
        <translation>Der Dienst konnte die Anfrage nicht bearbeiten. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The service sent a reply Lumrik cannot read. Try again later.</source>
        <translation>Der Dienst hat eine Antwort gesendet, die Lumrik nicht lesen kann. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The service sent more data than Lumrik accepts.</source>
        <translation>Der Dienst hat mehr Daten gesendet, als Lumrik annimmt.</translation>
    </message>
    <message>
        <source>Try again later.</source>
        <translation>Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The request could not be completed.</source>
        <translation>Die Anfrage konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not save file.</source>
        <translation>Die Datei konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Write error</source>
        <translation>Schreibfehler</translation>
    </message>
    <message>
        <source>The file is larger than %1, the most Lumrik downloads.</source>
        <translation>Die Datei ist größer als %1, die maximale Downloadgröße von Lumrik.</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
</context>
<context>
    <name>FileTransferController</name>
    <message>
        <source>Waiting…</source>
        <translation>Warten …</translation>
    </message>
    <message>
        <source>B</source>
        <comment>bytes</comment>
        <translation>B</translation>
    </message>
    <message>
        <source>KB</source>
        <comment>kilobytes</comment>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <comment>megabytes</comment>
        <translation>MB</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>transferred of total size</comment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 (%2/s)</source>
        <comment>size, then the rate per second</comment>
        <translation>%1 (%2/s)</translation>
    </message>
    <message>
        <source>Communication failure</source>
        <translation>Kommunikationsfehler</translation>
    </message>
</context>
<context>
    <name>FileTransferWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>File Transfer</source>
        <translation>Dateiübertragung</translation>
    </message>
</context>
<context>
    <name>FolderPopup</name>
    <message>
        <source>Other...</source>
        <translation>Anderer Ordner ...</translation>
    </message>
</context>
<context>
    <name>ListItemsEditor</name>
    <message>
        <source>Item %1</source>
        <translation>Eintrag %1</translation>
    </message>
</context>
<context>
    <name>ListingIterator</name>
    <message>
        <source>The service&apos;s listing of %1 does not end.</source>
        <translation>Die Auflistung von %1 durch den Dienst endet nicht.</translation>
    </message>
    <message>
        <source>The listing of %1 could not be saved.</source>
        <translation>Die Auflistung von %1 konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>LocalMessage</name>
    <message>
        <source>lumrik: the request is too large.</source>
        <translation>lumrik: die Anfrage ist zu groß.</translation>
    </message>
    <message>
        <source>lumrik: the request is malformed.</source>
        <translation>lumrik: die Anfrage ist fehlerhaft.</translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik speaks request version %1, this command version %2; restart Lumrik or use the same version.</source>
        <translation>lumrik: das laufende Lumrik verwendet Anfrageversion %1, dieser Befehl Version %2; starten Sie Lumrik neu oder verwenden Sie dieselbe Version.</translation>
    </message>
</context>
<context>
    <name>LocalStore</name>
    <message>
        <source>Expected a folder to store application data, found a file (%1).</source>
        <translation>Für die Anwendungsdaten wurde ein Ordner erwartet, aber eine Datei gefunden (%1).</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation>Der Ordner „%1“ konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The store file &quot;%1&quot; could not be opened.</source>
        <translation>Die Speicherdatei „%1“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Failed to initialize the store</source>
        <translation>Der Speicher konnte nicht initialisiert werden</translation>
    </message>
    <message>
        <source>There was an error building up the data file.</source>
        <translation>Beim Anlegen der Datendatei ist ein Fehler aufgetreten.</translation>
    </message>
</context>
<context>
    <name>LumrikApplication</name>
    <message>
        <source>Open Lumrik</source>
        <translation>Lumrik öffnen</translation>
    </message>
    <message>
        <source>About Lumrik</source>
        <translation>Über Lumrik</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Your sign-in cannot be saved</source>
        <translation>Ihre Anmeldung kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>No keyring (secret service) is available, so Lumrik keeps your sign-in only until it quits. The next launch will ask you to sign in again.</source>
        <translation>Es ist kein Schlüsselbund (Secret Service) verfügbar, daher behält Lumrik Ihre Anmeldung nur bis zum Beenden. Beim nächsten Start müssen Sie sich erneut anmelden.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Main</source>
        <translation>Hauptwerkzeugleiste</translation>
    </message>
    <message>
        <source>Send push</source>
        <translation>Push senden</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>SMS senden</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Quit Lumrik</source>
        <translation>Lumrik beenden</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Search pushes (%1)</source>
        <translation>Pushes durchsuchen (%1)</translation>
    </message>
    <message>
        <source>Search pushes</source>
        <translation>Pushes durchsuchen</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
    <message>
        <source>Stop refreshing (%1)</source>
        <translation>Aktualisieren abbrechen (%1)</translation>
    </message>
    <message>
        <source>Stop refreshing</source>
        <translation>Aktualisieren abbrechen</translation>
    </message>
    <message>
        <source>Refreshing</source>
        <translation>Wird aktualisiert</translation>
    </message>
    <message>
        <source>Refresh (%1)</source>
        <translation>Aktualisieren (%1)</translation>
    </message>
</context>
<context>
    <name>MirrorNotifier</name>
    <message>
        <source>Type a reply and press enter</source>
        <translation>Antwort eingeben und Eingabetaste drücken</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
</context>
<context>
    <name>NetworkAccess</name>
    <message>
        <source>The server refused the connection.</source>
        <translation>Der Server hat die Verbindung abgelehnt.</translation>
    </message>
    <message>
        <source>The server %1 could not be found.</source>
        <translation>Der Server %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Zeitüberschreitung bei der Anfrage.</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made.</source>
        <translation>Es konnte keine sichere Verbindung zum Server hergestellt werden.</translation>
    </message>
    <message>
        <source>The connection to the server was lost.</source>
        <translation>Die Verbindung zum Server wurde unterbrochen.</translation>
    </message>
    <message>
        <source>The server could not complete the request.</source>
        <translation>Der Server konnte die Anfrage nicht abschließen.</translation>
    </message>
</context>
<context>
    <name>NotificationActivation</name>
    <message>
        <source>The notification carries no data to answer with.</source>
        <translation>Die Benachrichtigung enthält keine Daten für eine Antwort.</translation>
    </message>
    <message>
        <source>Quick Reply</source>
        <translation>Schnellantwort</translation>
    </message>
    <message>
        <source>Quick Actions</source>
        <translation>Schnellaktionen</translation>
    </message>
    <message>
        <source>Could not open link</source>
        <translation>Link konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The received URL was invalid.</source>
        <translation>Die empfangene URL ist ungültig.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>NotificationReplyDialog</name>
    <message>
        <source>Reply</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
</context>
<context>
    <name>NotificationRequest</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
</context>
<context>
    <name>OrvendelWorker</name>
    <message>
        <source>The reply could not be read (%1).</source>
        <translation>Die Antwort konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>The service&apos;s reply was too large to read.</source>
        <translation>Die Antwort des Dienstes war zu groß zum Lesen.</translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>Send a push — Lumrik</source>
        <translation>Push senden — Lumrik</translation>
    </message>
</context>
<context>
    <name>PortalRequest</name>
    <message>
        <source>No session bus.</source>
        <translation>Kein Sitzungsbus vorhanden.</translation>
    </message>
</context>
<context>
    <name>PushComposer</name>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Could not capture screen</source>
        <translation>Bildschirmfoto fehlgeschlagen</translation>
    </message>
    <message>
        <source>Unexpected exception.</source>
        <translation>Unerwarteter Fehler.</translation>
    </message>
</context>
<context>
    <name>PushNotifier</name>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Click to download ...</source>
        <translation>Zum Herunterladen klicken ...</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Starting download ...</source>
        <translation>Download wird gestartet ...</translation>
    </message>
</context>
<context>
    <name>PushTexts</name>
    <message>
        <source>To &lt;Unknown device&gt;</source>
        <translation>An &lt;Unbekanntes Gerät&gt;</translation>
    </message>
    <message>
        <source>To %1</source>
        <translation>An %1</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Von %1</translation>
    </message>
    <message>
        <source>From &lt;Unknown sender&gt;</source>
        <translation>Von &lt;Unbekannter Absender&gt;</translation>
    </message>
    <message>
        <source>From &lt;Unknown channel&gt;</source>
        <translation>Von &lt;Unbekannter Kanal&gt;</translation>
    </message>
    <message>
        <source>To me</source>
        <translation>An mich</translation>
    </message>
</context>
<context>
    <name>PushesView</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Pushes</source>
        <translation>Pushes</translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n Eintrag</numerusform>
            <numerusform>%n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>No items</source>
        <translation>Keine Einträge</translation>
    </message>
</context>
<context>
    <name>QuickSendForm</name>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Kind of push</source>
        <translation>Art des Pushes</translation>
    </message>
    <message>
        <source>Send to</source>
        <translation>Senden an</translation>
    </message>
</context>
<context>
    <name>QuickSendPanel</name>
    <message>
        <source>Open Lumrik</source>
        <translation>Lumrik öffnen</translation>
    </message>
    <message>
        <source>About Lumrik</source>
        <translation>Über Lumrik</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Sign in to send pushes to your devices, friends and channels.</source>
        <translation>Melden Sie sich an, um Pushes an Ihre Geräte, Freunde und Kanäle zu senden.</translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation>Anmelden …</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
</context>
<context>
    <name>RecordTexts</name>
    <message>
        <source>Undefined</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>All of your pushes</source>
        <translation>Alle Ihre Pushes</translation>
    </message>
</context>
<context>
    <name>RequestSheet</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Wird bearbeitet</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>could not write the capture to %1.</source>
        <translation>die Aufnahme konnte nicht in %1 geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>ScreenGrab</name>
    <message>
        <source>No screen capture tool was found. Install gnome-screenshot, spectacle, grim or scrot, or set &quot;Screen capture command&quot; in the General settings.</source>
        <translation>Es wurde kein Programm für Bildschirmfotos gefunden. Installieren Sie gnome-screenshot, spectacle, grim oder scrot, oder legen Sie „Befehl für Bildschirmfotos“ in den Einstellungen unter „Allgemein“ fest.</translation>
    </message>
</context>
<context>
    <name>SendPushDialog</name>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send a Push</source>
        <translation>Push senden</translation>
    </message>
    <message>
        <source>Send to</source>
        <translation>Senden an</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;An:</translation>
    </message>
</context>
<context>
    <name>ServiceRequestJob</name>
    <message>
        <source>lumrik: the request could not be started.
</source>
        <translation>lumrik: die Anfrage konnte nicht gestartet werden.
</translation>
    </message>
</context>
<context>
    <name>ServiceTransfer</name>
    <message>
        <source>Could not start a connection</source>
        <translation>Verbindung konnte nicht hergestellt werden</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>An error ocurred</source>
        <translation>Ein Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>More panes</source>
        <translation>Weitere Bereiche</translation>
    </message>
    <message>
        <source>Show notifications for new &amp;pushes</source>
        <translation>Benachrichtigungen für neue &amp;Pushes anzeigen</translation>
    </message>
    <message>
        <source>Show notifications &amp;mirrored from my phone</source>
        <translation>Vom Telefon &amp;gespiegelte Benachrichtigungen anzeigen</translation>
    </message>
    <message>
        <source>&amp;Universal copy and paste</source>
        <translation>&amp;Universelles Kopieren und Einfügen</translation>
    </message>
    <message>
        <source>Download files &amp;automatically</source>
        <translation>Dateien &amp;automatisch herunterladen</translation>
    </message>
    <message>
        <source>Show in the &amp;taskbar</source>
        <translation>In der &amp;Taskleiste anzeigen</translation>
    </message>
    <message>
        <source>&amp;Launch at login</source>
        <translation>Bei der Anmeldung &amp;starten</translation>
    </message>
    <message>
        <source>Open the panel as a &amp;normal window</source>
        <translation>Panel als &amp;normales Fenster öffnen</translation>
    </message>
    <message>
        <source>Save downloads to</source>
        <translation>Downloads speichern in</translation>
    </message>
    <message>
        <source>Screen capture command</source>
        <translation>Befehl für Bildschirmfotos</translation>
    </message>
    <message>
        <source>Empty: the portal, then a common tool</source>
        <translation>Leer: Portal, dann gängiges Programm</translation>
    </message>
    <message>
        <source>A program and its arguments; %f stands for the picture file it writes.</source>
        <translation>Ein Programm und seine Argumente; %f steht für die Bilddatei, die es schreibt.</translation>
    </message>
    <message>
        <source>Save &amp;downloads to:</source>
        <translation>&amp;Downloads speichern in:</translation>
    </message>
    <message>
        <source>Screen &amp;capture command:</source>
        <translation>Befehl für &amp;Bildschirmfotos:</translation>
    </message>
    <message>
        <source>Files downloaded automatically go to the Downloads folder inside it, never straight into your home folder.</source>
        <translation>Automatisch heruntergeladene Dateien werden im darin enthaltenen Ordner „Downloads“ gespeichert, nie direkt in Ihrem persönlichen Ordner.</translation>
    </message>
    <message>
        <source>Sign &amp;out</source>
        <translation>Ab&amp;melden</translation>
    </message>
    <message>
        <source>Choose a Downloads Folder</source>
        <translation>Download-Ordner auswählen</translation>
    </message>
    <message>
        <source>The folder “%1” can’t be used for downloads.</source>
        <translation>Der Ordner „%1“ kann nicht für Downloads verwendet werden.</translation>
    </message>
    <message>
        <source>Lumrik can’t write to it. Choose a folder that you can write to.</source>
        <translation>Lumrik kann nicht in diesen Ordner schreiben. Wählen Sie einen Ordner, in den Sie schreiben können.</translation>
    </message>
    <message>
        <source>Couldn&apos;t add Helper App to launch at login item list.</source>
        <translation>Die Hilfsanwendung konnte nicht zum Autostart hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove Helper App from launch at login item list.</source>
        <translation>Die Hilfsanwendung konnte nicht aus dem Autostart entfernt werden.</translation>
    </message>
</context>
<context>
    <name>SharePushDialog</name>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Share this push</source>
        <translation>Diesen Push teilen</translation>
    </message>
    <message>
        <source>Send to</source>
        <translation>Senden an</translation>
    </message>
    <message>
        <source>No device, friend or channel</source>
        <translation>Kein Gerät, Freund oder Kanal</translation>
    </message>
    <message>
        <source>Send &amp;to:</source>
        <translation>Senden &amp;an:</translation>
    </message>
    <message>
        <source>This push has been deleted and can no longer be shared.</source>
        <translation>Dieser Push wurde gelöscht und kann nicht mehr geteilt werden.</translation>
    </message>
</context>
<context>
    <name>SignInWindow</name>
    <message>
        <source>&amp;Sign in with Orvendel</source>
        <translation>Mit Orvendel &amp;anmelden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Copy sign-in link</source>
        <translation>Anmeldelink &amp;kopieren</translation>
    </message>
    <message>
        <source>Welcome to Lumrik</source>
        <translation>Willkommen bei Lumrik</translation>
    </message>
    <message>
        <source>Sign in to see your pushes and to send pushes and files to your devices and friends.</source>
        <translation>Melden Sie sich an, um Ihre Pushes zu sehen und Pushes und Dateien an Ihre Geräte und Freunde zu senden.</translation>
    </message>
    <message>
        <source>Signing in</source>
        <translation>Anmeldung läuft</translation>
    </message>
    <message>
        <source>The sign-in was not finished in time. Sign in again.</source>
        <translation>Die Anmeldung wurde nicht rechtzeitig abgeschlossen. Melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Continue in your browser, then come back here.</source>
        <translation>Fahren Sie in Ihrem Browser fort und kehren Sie dann hierher zurück.</translation>
    </message>
    <message>
        <source>No browser could be opened. Copy the sign-in link and open it in your browser.</source>
        <translation>Es konnte kein Browser geöffnet werden. Kopieren Sie den Anmeldelink und öffnen Sie ihn in Ihrem Browser.</translation>
    </message>
    <message>
        <source>Signing in…</source>
        <translation>Anmeldung läuft …</translation>
    </message>
    <message>
        <source>Communication failure</source>
        <translation>Kommunikationsfehler</translation>
    </message>
    <message>
        <source>Unexpected response from server.</source>
        <translation>Unerwartete Antwort vom Server.</translation>
    </message>
    <message>
        <source>Could not sign in</source>
        <translation>Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Access was denied to your account. Please, try again.</source>
        <translation>Der Zugriff auf Ihr Konto wurde verweigert. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>TargetMatch</name>
    <message>
        <source>lumrik: &quot;%1&quot; names more than one target:
</source>
        <translation>lumrik: „%1“ bezeichnet mehr als ein Ziel:
</translation>
    </message>
    <message>
        <source>lumrik: no target is named &quot;%1&quot;; there are none.
</source>
        <translation>lumrik: kein Ziel heißt „%1“; es gibt keine Ziele.
</translation>
    </message>
    <message>
        <source>lumrik: no target is named &quot;%1&quot;; the targets are:
</source>
        <translation>lumrik: kein Ziel heißt „%1“; die Ziele sind:
</translation>
    </message>
</context>
<context>
    <name>WatchCommand</name>
    <message>
        <source>Watching for new pushes and phone notifications.
</source>
        <translation>Warte auf neue Pushes und Telefonbenachrichtigungen.
</translation>
    </message>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation>Nicht bei Lumrik angemeldet.
</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lumrik, a desktop client for Orvendel.

</source>
        <translation>Lumrik, ein Desktop-Client für Orvendel.

</translation>
    </message>
    <message>
        <source>Service API address (…/v2).</source>
        <translation>API-Adresse des Dienstes (…/v2).</translation>
    </message>
    <message>
        <source>Service web site address.</source>
        <translation>Website-Adresse des Dienstes.</translation>
    </message>
    <message>
        <source>Service stream address.</source>
        <translation>Stream-Adresse des Dienstes.</translation>
    </message>
    <message>
        <source>OAuth client identifier.</source>
        <translation>OAuth-Client-Kennung.</translation>
    </message>
    <message>
        <source>With sign-in: print the sign-in address instead of opening a browser.</source>
        <translation>Mit sign-in: die Anmeldeadresse ausgeben, statt einen Browser zu öffnen.</translation>
    </message>
    <message>
        <source>One of the commands above, or lumrik://oauth… (sign-in callback).</source>
        <translation>Einer der obigen Befehle oder lumrik://oauth… (Rückruf der Anmeldung).</translation>
    </message>
    <message>
        <source>lumrik: standard input is too large to send; lumrik send - takes up to 20 MB of text.
</source>
        <translation>lumrik: die Standardeingabe ist zu groß zum Senden; lumrik send - nimmt bis zu 20 MB Text an.
</translation>
    </message>
    <message>
        <source>No such file: %1
</source>
        <translation>Datei nicht gefunden: %1
</translation>
    </message>
    <message>
        <source>lumrik: no private folder for the socket.
</source>
        <translation>lumrik: kein privater Ordner für den Socket.
</translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik does not answer
</source>
        <translation>lumrik: das laufende Lumrik antwortet nicht
</translation>
    </message>
</context>
</TS>
