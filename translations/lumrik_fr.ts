<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Lumrik</source>
        <translation>À propos de Lumrik</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>A desktop client for Orvendel.</source>
        <translation>Un client de bureau pour Orvendel.</translation>
    </message>
</context>
<context>
    <name>AccountHeader</name>
    <message>
        <source>Account picture</source>
        <translation>Photo du compte</translation>
    </message>
    <message>
        <source>● Connected</source>
        <translation>● Connecté</translation>
    </message>
    <message>
        <source>○ Not connected</source>
        <translation>○ Non connecté</translation>
    </message>
</context>
<context>
    <name>AddContactDialog</name>
    <message>
        <source>Add a friend</source>
        <translation>Ajouter un ami</translation>
    </message>
    <message>
        <source>Your friend can push to you and you can push to your friend.</source>
        <translation>Votre ami pourra vous envoyer des pushes, et vous pourrez lui en envoyer.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Email:</source>
        <translation>&amp;E-mail&#xa0;:</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
</context>
<context>
    <name>AddSubscriptionDialog</name>
    <message>
        <source>Add a subscription</source>
        <translation>Ajouter un abonnement</translation>
    </message>
    <message>
        <source>Subscribe to a channel</source>
        <translation>S’abonner à une chaîne</translation>
    </message>
    <message>
        <source>Enter the tag of a channel to receive its pushes.</source>
        <translation>Saisissez l’étiquette d’une chaîne pour recevoir ses pushes.</translation>
    </message>
    <message>
        <source>Channel tag</source>
        <translation>Étiquette de la chaîne</translation>
    </message>
    <message>
        <source>Channel &amp;tag:</source>
        <translation>&amp;Étiquette de la chaîne&#xa0;:</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>S’abonner</translation>
    </message>
</context>
<context>
    <name>AgeText</name>
    <message>
        <source>Just now</source>
        <translation>À l’instant</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <translation>
            <numerusform>Il y a %n seconde</numerusform>
            <numerusform>Il y a %n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>A minute ago</source>
        <translation>Il y a une minute</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>Il y a %n minute</numerusform>
            <numerusform>Il y a %n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>An hour ago</source>
        <translation>Il y a une heure</translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>Il y a %n heure</numerusform>
            <numerusform>Il y a %n heures</numerusform>
        </translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>Il y a %n jour</numerusform>
            <numerusform>Il y a %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>La semaine dernière</translation>
    </message>
</context>
<context>
    <name>Alert</name>
    <message>
        <source>Communication failure</source>
        <translation>Échec de la communication</translation>
    </message>
</context>
<context>
    <name>BackgroundLife</name>
    <message>
        <source>Lumrik keeps running to show your pushes; open it from the applications menu</source>
        <translation>Lumrik reste ouvert pour afficher vos pushes&#xa0;; rouvrez-le depuis le menu des applications</translation>
    </message>
    <message>
        <source>Lumrik shows your pushes while its window is closed.</source>
        <translation>Lumrik affiche vos pushes même quand sa fenêtre est fermée.</translation>
    </message>
</context>
<context>
    <name>CapturePreviewWindow</name>
    <message>
        <source>Screen capture</source>
        <translation>Capture d’écran</translation>
    </message>
    <message>
        <source>The capture file is gone.</source>
        <translation>Le fichier de la capture a disparu.</translation>
    </message>
</context>
<context>
    <name>CommandClient</name>
    <message>
        <source>lumrik: the running Lumrik ended the conversation.
</source>
        <translation>lumrik&#xa0;: le Lumrik en cours d’exécution a mis fin à l’échange.
</translation>
    </message>
    <message>
        <source>lumrik: interrupted.
</source>
        <translation>lumrik&#xa0;: interrompu.
</translation>
    </message>
    <message>
        <source>lumrik: cannot reach the running Lumrik: %1
</source>
        <translation>lumrik&#xa0;: impossible de joindre le Lumrik en cours d’exécution&#xa0;: %1
</translation>
    </message>
    <message>
        <source>lumrik: cannot start Lumrik.
</source>
        <translation>lumrik&#xa0;: impossible de démarrer Lumrik.
</translation>
    </message>
    <message>
        <source>lumrik: Lumrik did not start in time.
</source>
        <translation>lumrik&#xa0;: Lumrik n’a pas démarré à temps.
</translation>
    </message>
    <message>
        <source>lumrik: the Lumrik socket belongs to another user.
</source>
        <translation>lumrik&#xa0;: la socket de Lumrik appartient à un autre utilisateur.
</translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik answered something unreadable.
</source>
        <translation>lumrik&#xa0;: le Lumrik en cours d’exécution a répondu de façon illisible.
</translation>
    </message>
</context>
<context>
    <name>CommandDispatcher</name>
    <message>
        <source>Lumrik is still starting.
</source>
        <translation>Lumrik est encore en train de démarrer.
</translation>
    </message>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation>Non connecté à Lumrik.
</translation>
    </message>
    <message>
        <source>No such file: %1
</source>
        <translation>Fichier introuvable&#xa0;: %1
</translation>
    </message>
    <message>
        <source>Already signed in.
</source>
        <translation>Déjà connecté.
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>--%1 given twice</source>
        <translation>--%1 donnée deux fois</translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation>--%1 ne prend pas de valeur</translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation>--%1 demande une valeur</translation>
    </message>
    <message>
        <source>Usage: lumrik targets [--json]
Lists where pushes can go: kind, name and target identifier.
</source>
        <translation>Utilisation&#xa0;: lumrik targets [--json]
Liste les destinations des pushes&#xa0;: type, nom et identifiant de la destination.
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
        <translation>Utilisation&#xa0;: lumrik push note --to DESTINATION [--title TEXTE] [--body TEXTE]
              lumrik push link --to DESTINATION [--title TEXTE] [--url URL]
              lumrik push list --to DESTINATION [--title TEXTE] [--item TEXTE]...
              lumrik push address --to DESTINATION [--name TEXTE] [--address TEXTE]
              lumrik push file --to DESTINATION CHEMIN
Envoie un push. DESTINATION est l’identifiant ou le nom d’une destination (voir lumrik targets).
Les fichiers doivent faire moins de 20 Mo.
</translation>
    </message>
    <message>
        <source>Usage: lumrik list [--to TARGET | --from NAME] [--search TEXT] [--limit N] [--json]
Lists the stored pushes, newest first.
</source>
        <translation>Utilisation&#xa0;: lumrik list [--to DESTINATION | --from NOM] [--search TEXTE] [--limit N] [--json]
Liste les pushes enregistrés, du plus récent au plus ancien.
</translation>
    </message>
    <message>
        <source>Usage: lumrik watch [--json]
Prints each new push and each phone notification as it arrives, until interrupted.
</source>
        <translation>Utilisation&#xa0;: lumrik watch [--json]
Affiche chaque nouveau push et chaque notification du téléphone dès leur arrivée, jusqu’à interruption.
</translation>
    </message>
    <message>
        <source>Usage: lumrik sms --phone NAME --to NUMBER TEXT
Sends a text message through one of the account&apos;s phones.
</source>
        <translation>Utilisation&#xa0;: lumrik sms --phone NOM --to NUMÉRO TEXTE
Envoie un SMS par l’un des téléphones du compte.
</translation>
    </message>
    <message>
        <source>Usage: lumrik status
Shows the sign-in, the stream connection and what the store holds.
</source>
        <translation>Utilisation&#xa0;: lumrik status
Affiche la connexion au compte, la connexion au flux et le contenu de la base locale.
</translation>
    </message>
    <message>
        <source>Usage: lumrik sign-in [--print-url]
Opens the sign-in page, or prints its address.
</source>
        <translation>Utilisation&#xa0;: lumrik sign-in [--print-url]
Ouvre la page de connexion, ou affiche son adresse.
</translation>
    </message>
    <message>
        <source>Usage: lumrik sign-out
Signs out of the account.
</source>
        <translation>Utilisation&#xa0;: lumrik sign-out
Se déconnecte du compte.
</translation>
    </message>
    <message>
        <source>Usage: lumrik send FILE|URL|TEXT...
       lumrik send -
Opens the panel with the files, address or text (- reads standard input).
</source>
        <translation>Utilisation&#xa0;: lumrik send FICHIER|URL|TEXTE...
              lumrik send -
Ouvre le panneau avec les fichiers, l’adresse ou le texte (- lit l’entrée standard).
</translation>
    </message>
    <message>
        <source>lumrik %1: %2 (see lumrik %1 --help)</source>
        <translation>lumrik %1&#xa0;: %2 (voir lumrik %1 --help)</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>argument inattendu %1</translation>
    </message>
    <message>
        <source>--to and --from exclude each other</source>
        <translation>--to et --from s’excluent mutuellement</translation>
    </message>
    <message>
        <source>--limit needs a positive number</source>
        <translation>--limit demande un nombre positif</translation>
    </message>
    <message>
        <source>--%1 is required</source>
        <translation>--%1 est obligatoire</translation>
    </message>
    <message>
        <source>the message text is missing</source>
        <translation>le texte du message manque</translation>
    </message>
    <message>
        <source>the kind of push is missing</source>
        <translation>le type de push manque</translation>
    </message>
    <message>
        <source>unknown kind %1</source>
        <translation>type inconnu %1</translation>
    </message>
    <message>
        <source>--to is required</source>
        <translation>--to est obligatoire</translation>
    </message>
    <message>
        <source>one file path is required</source>
        <translation>un chemin de fichier est obligatoire</translation>
    </message>
    <message>
        <source>nothing to send</source>
        <translation>rien à envoyer</translation>
    </message>
    <message>
        <source>lumrik: unknown command %1 (see lumrik --help)</source>
        <translation>lumrik&#xa0;: commande inconnue %1 (voir lumrik --help)</translation>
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
        <translation>Commandes&#xa0;:
  targets [--json]                  les destinations des pushes
  push note|link|list|address|file  envoyer un push (lumrik push --help)
  list [--to D|--from N] [--search TEXTE] [--limit N] [--json]
                                    les pushes enregistrés, du plus récent au plus ancien
  watch [--json]                    nouveaux pushes et notifications du téléphone
  sms --phone NOM --to NUMÉRO TEXTE envoyer un SMS par un téléphone
  status                            connexion, flux et base locale
  send FICHIER|URL|TEXTE... | send - ouvrir le panneau avec ce contenu
  sign-in [--print-url]             se connecter
  sign-out                          se déconnecter
Chaque commande accepte --help.</translation>
    </message>
</context>
<context>
    <name>CommandReports</name>
    <message>
        <source>Signed in as %1
</source>
        <translation>Connecté en tant que %1
</translation>
    </message>
    <message>
        <source>Not signed in
</source>
        <translation>Non connecté
</translation>
    </message>
    <message>
        <source>Stream: connected
</source>
        <translation>Flux&#xa0;: connecté
</translation>
    </message>
    <message>
        <source>Stream: not connected
</source>
        <translation>Flux&#xa0;: non connecté
</translation>
    </message>
    <message numerus="yes">
        <source>%n pushes</source>
        <translation>
            <numerusform>%n push</numerusform>
            <numerusform>%n pushes</numerusform>
        </translation>
    </message>
    <message>
        <source>Store: %1
</source>
        <translation>Base locale&#xa0;: %1
</translation>
    </message>
    <message numerus="yes">
        <source>%n devices</source>
        <translation>
            <numerusform>%n appareil</numerusform>
            <numerusform>%n appareils</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contacts</source>
        <translation>
            <numerusform>%n contact</numerusform>
            <numerusform>%n contacts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n grants</source>
        <translation>
            <numerusform>%n autorisation</numerusform>
            <numerusform>%n autorisations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n subscriptions</source>
        <translation>
            <numerusform>%n abonnement</numerusform>
            <numerusform>%n abonnements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n channels</source>
        <translation>
            <numerusform>%n chaîne</numerusform>
            <numerusform>%n chaînes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandServer</name>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation>Non connecté à Lumrik.
</translation>
    </message>
</context>
<context>
    <name>ComposeSmsDialog</name>
    <message>
        <source>Send a text message</source>
        <translation>Envoyer un SMS</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>No phone sends text messages</source>
        <translation>Aucun téléphone n’envoie de SMS</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>Name or number</source>
        <translation>Nom ou numéro</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Characters left and parts</source>
        <translation>Caractères restants et nombre de parties</translation>
    </message>
    <message>
        <source>&amp;Phone:</source>
        <translation>&amp;Téléphone&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;À&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Message:</source>
        <translation>&amp;Message&#xa0;:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
</context>
<context>
    <name>ComposerFile</name>
    <message>
        <source>Read error</source>
        <translation>Erreur de lecture</translation>
    </message>
    <message>
        <source>Could not open the selected file.</source>
        <translation>Impossible d’ouvrir le fichier choisi.</translation>
    </message>
    <message>
        <source>File is too big</source>
        <translation>Fichier trop volumineux</translation>
    </message>
    <message>
        <source>The file must be smaller than 20MB.</source>
        <translation>Le fichier doit faire moins de 20 Mo.</translation>
    </message>
    <message>
        <source>Could not encode the dropped image.</source>
        <translation>Impossible d’encoder l’image déposée.</translation>
    </message>
</context>
<context>
    <name>ComposerPages</name>
    <message>
        <source>%1:</source>
        <comment>a field&apos;s label</comment>
        <translation>%1&#xa0;:</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Éléments</translation>
    </message>
    <message>
        <source>Chosen file</source>
        <translation>Fichier choisi</translation>
    </message>
    <message>
        <source>Drop a file here, or double-click to choose one</source>
        <translation>Déposez un fichier ici, ou double-cliquez pour en choisir un</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>Choisir un fichier…</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>Aucun fichier choisi</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Capture the screen and send it as a picture.</source>
        <translation>Capturez l’écran et envoyez-le en image.</translation>
    </message>
    <message>
        <source>Whole Screen</source>
        <translation>Écran entier</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Capture the whole screen</source>
        <translation>Capturer l’écran entier</translation>
    </message>
    <message>
        <source>Capture a window</source>
        <translation>Capturer une fenêtre</translation>
    </message>
    <message>
        <source>Capture an area</source>
        <translation>Capturer une zone</translation>
    </message>
    <message>
        <source>Screen captured. Press Send to send it.</source>
        <translation>Écran capturé. Cliquez sur Envoyer pour l’envoyer.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Preview the capture</source>
        <translation>Afficher un aperçu de la capture</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Discard the capture</source>
        <translation>Supprimer la capture</translation>
    </message>
    <message>
        <source>Hide this panel</source>
        <translation>Masquer ce panneau</translation>
    </message>
    <message>
        <source>Hide this window</source>
        <translation>Masquer cette fenêtre</translation>
    </message>
</context>
<context>
    <name>ContactsCellDelegate</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>ContactsView</name>
    <message>
        <source>Devices, friends and subscriptions</source>
        <translation>Appareils, amis et abonnements</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Supprimer…</translation>
    </message>
    <message>
        <source>Add friend…</source>
        <translation>Ajouter un ami…</translation>
    </message>
    <message>
        <source>Add subscription…</source>
        <translation>Ajouter un abonnement…</translation>
    </message>
    <message>
        <source>Add a friend or a subscription</source>
        <translation>Ajouter un ami ou un abonnement</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
</context>
<context>
    <name>DeleteDeviceDialog</name>
    <message>
        <source>Are you sure you want to delete %1?</source>
        <translation>Voulez-vous vraiment supprimer %1&#xa0;?</translation>
    </message>
    <message>
        <source>You will no longer be able to push to this device. This operation cannot be undone</source>
        <translation>Vous ne pourrez plus envoyer de pushes à cet appareil. Cette opération est irréversible</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>You will no longer be able to push to this friend. This operation cannot be undone</source>
        <translation>Vous ne pourrez plus envoyer de pushes à cet ami. Cette opération est irréversible</translation>
    </message>
    <message>
        <source>Are you sure you want to unsubscribe from %1?</source>
        <translation>Voulez-vous vraiment vous désabonner de %1&#xa0;?</translation>
    </message>
    <message>
        <source>You will no longer receive updates from this channel. This operation cannot be undone</source>
        <translation>Vous ne recevrez plus les nouveautés de cette chaîne. Cette opération est irréversible</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Se désabonner</translation>
    </message>
    <message>
        <source>This item cannot be deleted here.</source>
        <translation>Cet élément ne peut pas être supprimé ici.</translation>
    </message>
</context>
<context>
    <name>DeletePushesDialog</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Are you sure you want to delete these items?</source>
        <translation>Voulez-vous vraiment supprimer ces éléments&#xa0;?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this item?</source>
        <translation>Voulez-vous vraiment supprimer cet élément&#xa0;?</translation>
    </message>
    <message>
        <source>This operation cannot be undone</source>
        <translation>Cette opération est irréversible</translation>
    </message>
</context>
<context>
    <name>DesktopClipboard</name>
    <message>
        <source>This desktop lets Lumrik see the clipboard only while its window is active</source>
        <translation>Ce bureau ne laisse Lumrik lire le presse-papiers que lorsque sa fenêtre est active</translation>
    </message>
</context>
<context>
    <name>DetailsPane</name>
    <message>
        <source>Push details</source>
        <translation>Détails du push</translation>
    </message>
    <message>
        <source>No push selected</source>
        <translation>Aucun push sélectionné</translation>
    </message>
    <message>
        <source>Push type</source>
        <translation>Type de push</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>Contenu</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Reactivate</source>
        <translation>Réactiver</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Could not open link</source>
        <translation>Impossible d’ouvrir le lien</translation>
    </message>
    <message>
        <source>The received URL was invalid.</source>
        <translation>L’URL reçue n’est pas valide.</translation>
    </message>
    <message>
        <source>Resource is not a regular file (%1).</source>
        <translation>La ressource n’est pas un fichier ordinaire (%1).</translation>
    </message>
    <message>
        <source>Would you like to download this file?</source>
        <translation>Voulez-vous télécharger ce fichier&#xa0;?</translation>
    </message>
    <message>
        <source>The file could not be found on current default downloads folder.</source>
        <translation>Le fichier est introuvable dans le dossier de téléchargement actuel.</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Check your network connection and try again.</source>
        <translation>Vérifiez votre connexion réseau et réessayez.</translation>
    </message>
    <message>
        <source>The service answered: %1.</source>
        <translation>Le service a répondu&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The service could not handle the request. Try again later.</source>
        <translation>Le service n’a pas pu traiter la demande. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The service sent a reply Lumrik cannot read. Try again later.</source>
        <translation>Le service a envoyé une réponse que Lumrik ne sait pas lire. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The service sent more data than Lumrik accepts.</source>
        <translation>Le service a envoyé plus de données que Lumrik n’en accepte.</translation>
    </message>
    <message>
        <source>Try again later.</source>
        <translation>Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The request could not be completed.</source>
        <translation>La demande n’a pas pu aboutir.</translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n octet</numerusform>
            <numerusform>%n octets</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not save file.</source>
        <translation>Impossible d’enregistrer le fichier.</translation>
    </message>
    <message>
        <source>Write error</source>
        <translation>Erreur d’écriture</translation>
    </message>
    <message>
        <source>The file is larger than %1, the most Lumrik downloads.</source>
        <translation>Le fichier dépasse %1, la taille maximale que Lumrik télécharge.</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Fichier trop volumineux</translation>
    </message>
</context>
<context>
    <name>FileTransferController</name>
    <message>
        <source>Waiting…</source>
        <translation>En attente…</translation>
    </message>
    <message>
        <source>B</source>
        <comment>bytes</comment>
        <translation>o</translation>
    </message>
    <message>
        <source>KB</source>
        <comment>kilobytes</comment>
        <translation>Ko</translation>
    </message>
    <message>
        <source>MB</source>
        <comment>megabytes</comment>
        <translation>Mo</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>transferred of total size</comment>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1 (%2/s)</source>
        <comment>size, then the rate per second</comment>
        <translation>%1 (%2/s)</translation>
    </message>
    <message>
        <source>Communication failure</source>
        <translation>Échec de la communication</translation>
    </message>
</context>
<context>
    <name>FileTransferWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>File Transfer</source>
        <translation>Transfert de fichier</translation>
    </message>
</context>
<context>
    <name>FolderPopup</name>
    <message>
        <source>Other...</source>
        <translation>Autre…</translation>
    </message>
</context>
<context>
    <name>ListItemsEditor</name>
    <message>
        <source>Item %1</source>
        <translation>Élément %1</translation>
    </message>
</context>
<context>
    <name>ListingIterator</name>
    <message>
        <source>The service&apos;s listing of %1 does not end.</source>
        <translation>La liste des %1 envoyée par le service ne se termine pas.</translation>
    </message>
    <message>
        <source>The listing of %1 could not be saved.</source>
        <translation>La liste des %1 n’a pas pu être enregistrée.</translation>
    </message>
</context>
<context>
    <name>LocalMessage</name>
    <message>
        <source>lumrik: the request is too large.</source>
        <translation>lumrik&#xa0;: la demande est trop volumineuse.</translation>
    </message>
    <message>
        <source>lumrik: the request is malformed.</source>
        <translation>lumrik&#xa0;: la demande est mal formée.</translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik speaks request version %1, this command version %2; restart Lumrik or use the same version.</source>
        <translation>lumrik&#xa0;: le Lumrik en cours d’exécution parle la version %1 des demandes, cette commande la version %2&#xa0;; redémarrez Lumrik ou utilisez la même version.</translation>
    </message>
</context>
<context>
    <name>LocalStore</name>
    <message>
        <source>Expected a folder to store application data, found a file (%1).</source>
        <translation>Un dossier était attendu pour les données de l’application, mais c’est un fichier (%1).</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation>Le dossier « %1 » n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>The store file &quot;%1&quot; could not be opened.</source>
        <translation>Le fichier de données « %1 » n’a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>Failed to initialize the store</source>
        <translation>Impossible d’initialiser la base locale</translation>
    </message>
    <message>
        <source>There was an error building up the data file.</source>
        <translation>Une erreur est survenue lors de la création du fichier de données.</translation>
    </message>
</context>
<context>
    <name>LumrikApplication</name>
    <message>
        <source>Open Lumrik</source>
        <translation>Ouvrir Lumrik</translation>
    </message>
    <message>
        <source>About Lumrik</source>
        <translation>À propos de Lumrik</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Your sign-in cannot be saved</source>
        <translation>Votre connexion ne peut pas être enregistrée</translation>
    </message>
    <message>
        <source>No keyring (secret service) is available, so Lumrik keeps your sign-in only until it quits. The next launch will ask you to sign in again.</source>
        <translation>Aucun trousseau (service de secrets) n’est disponible&#xa0;: Lumrik ne garde votre connexion que jusqu’à sa fermeture. Au prochain lancement, vous devrez vous reconnecter.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Main</source>
        <translation>Principale</translation>
    </message>
    <message>
        <source>Send push</source>
        <translation>Envoyer un push</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>Envoyer un SMS</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Quit Lumrik</source>
        <translation>Quitter Lumrik</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Plus d’actions</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Search pushes (%1)</source>
        <translation>Rechercher dans les pushes (%1)</translation>
    </message>
    <message>
        <source>Search pushes</source>
        <translation>Rechercher dans les pushes</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>Stop refreshing (%1)</source>
        <translation>Arrêter l’actualisation (%1)</translation>
    </message>
    <message>
        <source>Stop refreshing</source>
        <translation>Arrêter l’actualisation</translation>
    </message>
    <message>
        <source>Refreshing</source>
        <translation>Actualisation en cours</translation>
    </message>
    <message>
        <source>Refresh (%1)</source>
        <translation>Actualiser (%1)</translation>
    </message>
</context>
<context>
    <name>MirrorNotifier</name>
    <message>
        <source>Type a reply and press enter</source>
        <translation>Saisissez une réponse et appuyez sur Entrée</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
</context>
<context>
    <name>NetworkAccess</name>
    <message>
        <source>The server refused the connection.</source>
        <translation>Le serveur a refusé la connexion.</translation>
    </message>
    <message>
        <source>The server %1 could not be found.</source>
        <translation>Le serveur %1 est introuvable.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Le délai de la demande a expiré.</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made.</source>
        <translation>Impossible d’établir une connexion sécurisée avec le serveur.</translation>
    </message>
    <message>
        <source>The connection to the server was lost.</source>
        <translation>La connexion au serveur a été perdue.</translation>
    </message>
    <message>
        <source>The server could not complete the request.</source>
        <translation>Le serveur n’a pas pu traiter la demande.</translation>
    </message>
</context>
<context>
    <name>NotificationActivation</name>
    <message>
        <source>The notification carries no data to answer with.</source>
        <translation>La notification ne contient pas de quoi y répondre.</translation>
    </message>
    <message>
        <source>Quick Reply</source>
        <translation>Réponse rapide</translation>
    </message>
    <message>
        <source>Quick Actions</source>
        <translation>Actions rapides</translation>
    </message>
    <message>
        <source>Could not open link</source>
        <translation>Impossible d’ouvrir le lien</translation>
    </message>
    <message>
        <source>The received URL was invalid.</source>
        <translation>L’URL reçue n’est pas valide.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>NotificationReplyDialog</name>
    <message>
        <source>Reply</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Envoyer</translation>
    </message>
</context>
<context>
    <name>NotificationRequest</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Répondre</translation>
    </message>
</context>
<context>
    <name>OrvendelWorker</name>
    <message>
        <source>The reply could not be read (%1).</source>
        <translation>La réponse n’a pas pu être lue (%1).</translation>
    </message>
    <message>
        <source>The service&apos;s reply was too large to read.</source>
        <translation>La réponse du service était trop volumineuse pour être lue.</translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>Send a push — Lumrik</source>
        <translation>Envoyer un push — Lumrik</translation>
    </message>
</context>
<context>
    <name>PortalRequest</name>
    <message>
        <source>No session bus.</source>
        <translation>Pas de bus de session.</translation>
    </message>
</context>
<context>
    <name>PushComposer</name>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lien</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>Could not capture screen</source>
        <translation>Impossible de capturer l’écran</translation>
    </message>
    <message>
        <source>Unexpected exception.</source>
        <translation>Erreur inattendue.</translation>
    </message>
</context>
<context>
    <name>PushNotifier</name>
    <message>
        <source>View</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Click to download ...</source>
        <translation>Cliquez pour télécharger…</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Starting download ...</source>
        <translation>Début du téléchargement…</translation>
    </message>
</context>
<context>
    <name>PushTexts</name>
    <message>
        <source>To &lt;Unknown device&gt;</source>
        <translation>À &lt;Appareil inconnu&gt;</translation>
    </message>
    <message>
        <source>To %1</source>
        <translation>À %1</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>De %1</translation>
    </message>
    <message>
        <source>From &lt;Unknown sender&gt;</source>
        <translation>De &lt;Expéditeur inconnu&gt;</translation>
    </message>
    <message>
        <source>From &lt;Unknown channel&gt;</source>
        <translation>De &lt;Chaîne inconnue&gt;</translation>
    </message>
    <message>
        <source>To me</source>
        <translation>À moi</translation>
    </message>
</context>
<context>
    <name>PushesView</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Pushes</source>
        <translation>Pushes</translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n élément</numerusform>
            <numerusform>%n éléments</numerusform>
        </translation>
    </message>
    <message>
        <source>No items</source>
        <translation>Aucun élément</translation>
    </message>
</context>
<context>
    <name>QuickSendForm</name>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Kind of push</source>
        <translation>Type de push</translation>
    </message>
    <message>
        <source>Send to</source>
        <translation>Envoyer à</translation>
    </message>
</context>
<context>
    <name>QuickSendPanel</name>
    <message>
        <source>Open Lumrik</source>
        <translation>Ouvrir Lumrik</translation>
    </message>
    <message>
        <source>About Lumrik</source>
        <translation>À propos de Lumrik</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Sign in to send pushes to your devices, friends and channels.</source>
        <translation>Connectez-vous pour envoyer des pushes à vos appareils, à vos amis et à vos chaînes.</translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation>Se connecter…</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
</context>
<context>
    <name>RecordTexts</name>
    <message>
        <source>Undefined</source>
        <translation>Non défini</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>All of your pushes</source>
        <translation>Tous vos pushes</translation>
    </message>
</context>
<context>
    <name>RequestSheet</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Traitement en cours</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>could not write the capture to %1.</source>
        <translation>impossible d’écrire la capture dans %1.</translation>
    </message>
</context>
<context>
    <name>ScreenGrab</name>
    <message>
        <source>No screen capture tool was found. Install gnome-screenshot, spectacle, grim or scrot, or set &quot;Screen capture command&quot; in the General settings.</source>
        <translation>Aucun outil de capture d’écran n’a été trouvé. Installez gnome-screenshot, spectacle, grim ou scrot, ou renseignez « Commande de capture d’écran » dans les paramètres Général.</translation>
    </message>
</context>
<context>
    <name>SendPushDialog</name>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Send a Push</source>
        <translation>Envoyer un push</translation>
    </message>
    <message>
        <source>Send to</source>
        <translation>Envoyer à</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;À&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ServiceRequestJob</name>
    <message>
        <source>lumrik: the request could not be started.
</source>
        <translation>lumrik&#xa0;: la demande n’a pas pu être lancée.
</translation>
    </message>
</context>
<context>
    <name>ServiceTransfer</name>
    <message>
        <source>Could not start a connection</source>
        <translation>Impossible d’établir une connexion</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>An error ocurred</source>
        <translation>Une erreur est survenue</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>More panes</source>
        <translation>Plus de panneaux</translation>
    </message>
    <message>
        <source>Show notifications for new &amp;pushes</source>
        <translation>Afficher des notifications pour les nouveaux &amp;pushes</translation>
    </message>
    <message>
        <source>Show notifications &amp;mirrored from my phone</source>
        <translation>Afficher les notifications &amp;reproduites depuis mon téléphone</translation>
    </message>
    <message>
        <source>&amp;Universal copy and paste</source>
        <translation>Copier-coller &amp;universel</translation>
    </message>
    <message>
        <source>Download files &amp;automatically</source>
        <translation>Télécharger les fichiers &amp;automatiquement</translation>
    </message>
    <message>
        <source>Show in the &amp;taskbar</source>
        <translation>Afficher dans la barre des &amp;tâches</translation>
    </message>
    <message>
        <source>&amp;Launch at login</source>
        <translation>&amp;Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Open the panel as a &amp;normal window</source>
        <translation>Ouvrir le panneau dans une fenêtre &amp;normale</translation>
    </message>
    <message>
        <source>Save downloads to</source>
        <translation>Enregistrer les téléchargements dans</translation>
    </message>
    <message>
        <source>Screen capture command</source>
        <translation>Commande de capture d’écran</translation>
    </message>
    <message>
        <source>Empty: the portal, then a common tool</source>
        <translation>Vide&#xa0;: portail, puis outil usuel</translation>
    </message>
    <message>
        <source>A program and its arguments; %f stands for the picture file it writes.</source>
        <translation>Un programme et ses arguments&#xa0;; %f désigne le fichier image qu’il écrit.</translation>
    </message>
    <message>
        <source>Save &amp;downloads to:</source>
        <translation>Enregistrer les &amp;téléchargements dans&#xa0;:</translation>
    </message>
    <message>
        <source>Screen &amp;capture command:</source>
        <translation>Commande de &amp;capture d’écran&#xa0;:</translation>
    </message>
    <message>
        <source>Files downloaded automatically go to the Downloads folder inside it, never straight into your home folder.</source>
        <translation>Les fichiers téléchargés automatiquement vont dans son sous-dossier Téléchargements, jamais directement dans votre dossier personnel.</translation>
    </message>
    <message>
        <source>Sign &amp;out</source>
        <translation>Se &amp;déconnecter</translation>
    </message>
    <message>
        <source>Choose a Downloads Folder</source>
        <translation>Choisir un dossier de téléchargement</translation>
    </message>
    <message>
        <source>The folder “%1” can’t be used for downloads.</source>
        <translation>Le dossier « %1 » ne peut pas servir aux téléchargements.</translation>
    </message>
    <message>
        <source>Lumrik can’t write to it. Choose a folder that you can write to.</source>
        <translation>Lumrik ne peut pas y écrire. Choisissez un dossier où vous pouvez écrire.</translation>
    </message>
    <message>
        <source>Couldn&apos;t add Helper App to launch at login item list.</source>
        <translation>Impossible d’ajouter Lumrik aux applications lancées à l’ouverture de session.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove Helper App from launch at login item list.</source>
        <translation>Impossible de retirer Lumrik des applications lancées à l’ouverture de session.</translation>
    </message>
</context>
<context>
    <name>SharePushDialog</name>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Share this push</source>
        <translation>Partager ce push</translation>
    </message>
    <message>
        <source>Send to</source>
        <translation>Envoyer à</translation>
    </message>
    <message>
        <source>No device, friend or channel</source>
        <translation>Aucun appareil, ami ou chaîne</translation>
    </message>
    <message>
        <source>Send &amp;to:</source>
        <translation>Envoyer &amp;à&#xa0;:</translation>
    </message>
    <message>
        <source>This push has been deleted and can no longer be shared.</source>
        <translation>Ce push a été supprimé et ne peut plus être partagé.</translation>
    </message>
</context>
<context>
    <name>SignInWindow</name>
    <message>
        <source>&amp;Sign in with Orvendel</source>
        <translation>&amp;Se connecter avec Orvendel</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Copy sign-in link</source>
        <translation>&amp;Copier le lien de connexion</translation>
    </message>
    <message>
        <source>Welcome to Lumrik</source>
        <translation>Bienvenue dans Lumrik</translation>
    </message>
    <message>
        <source>Sign in to see your pushes and to send pushes and files to your devices and friends.</source>
        <translation>Connectez-vous pour voir vos pushes et envoyer des pushes et des fichiers à vos appareils et à vos amis.</translation>
    </message>
    <message>
        <source>Signing in</source>
        <translation>Connexion en cours</translation>
    </message>
    <message>
        <source>The sign-in was not finished in time. Sign in again.</source>
        <translation>La connexion n’a pas abouti à temps. Reconnectez-vous.</translation>
    </message>
    <message>
        <source>Continue in your browser, then come back here.</source>
        <translation>Continuez dans votre navigateur, puis revenez ici.</translation>
    </message>
    <message>
        <source>No browser could be opened. Copy the sign-in link and open it in your browser.</source>
        <translation>Aucun navigateur n’a pu être ouvert. Copiez le lien de connexion et ouvrez-le dans votre navigateur.</translation>
    </message>
    <message>
        <source>Signing in…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Communication failure</source>
        <translation>Échec de la communication</translation>
    </message>
    <message>
        <source>Unexpected response from server.</source>
        <translation>Réponse inattendue du serveur.</translation>
    </message>
    <message>
        <source>Could not sign in</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>Access was denied to your account. Please, try again.</source>
        <translation>L’accès à votre compte a été refusé. Veuillez réessayer.</translation>
    </message>
</context>
<context>
    <name>TargetMatch</name>
    <message>
        <source>lumrik: &quot;%1&quot; names more than one target:
</source>
        <translation>lumrik&#xa0;: « %1 » désigne plusieurs destinations&#xa0;:
</translation>
    </message>
    <message>
        <source>lumrik: no target is named &quot;%1&quot;; there are none.
</source>
        <translation>lumrik&#xa0;: aucune destination ne s’appelle « %1 »&#xa0;; il n’y en a aucune.
</translation>
    </message>
    <message>
        <source>lumrik: no target is named &quot;%1&quot;; the targets are:
</source>
        <translation>lumrik&#xa0;: aucune destination ne s’appelle « %1 »&#xa0;; les destinations sont&#xa0;:
</translation>
    </message>
</context>
<context>
    <name>WatchCommand</name>
    <message>
        <source>Watching for new pushes and phone notifications.
</source>
        <translation>En attente de nouveaux pushes et de notifications du téléphone.
</translation>
    </message>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation>Non connecté à Lumrik.
</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lumrik, a desktop client for Orvendel.

</source>
        <translation>Lumrik, un client de bureau pour Orvendel.

</translation>
    </message>
    <message>
        <source>Service API address (…/v2).</source>
        <translation>Adresse de l’API du service (…/v2).</translation>
    </message>
    <message>
        <source>Service web site address.</source>
        <translation>Adresse du site web du service.</translation>
    </message>
    <message>
        <source>Service stream address.</source>
        <translation>Adresse du flux du service.</translation>
    </message>
    <message>
        <source>OAuth client identifier.</source>
        <translation>Identifiant du client OAuth.</translation>
    </message>
    <message>
        <source>With sign-in: print the sign-in address instead of opening a browser.</source>
        <translation>Avec sign-in&#xa0;: affiche l’adresse de connexion au lieu d’ouvrir un navigateur.</translation>
    </message>
    <message>
        <source>One of the commands above, or lumrik://oauth… (sign-in callback).</source>
        <translation>L’une des commandes ci-dessus, ou lumrik://oauth… (retour de connexion).</translation>
    </message>
    <message>
        <source>lumrik: standard input is too large to send; lumrik send - takes up to 20 MB of text.
</source>
        <translation>lumrik&#xa0;: l’entrée standard est trop volumineuse pour être envoyée&#xa0;; lumrik send - accepte jusqu’à 20 Mo de texte.
</translation>
    </message>
    <message>
        <source>No such file: %1
</source>
        <translation>Fichier introuvable&#xa0;: %1
</translation>
    </message>
    <message>
        <source>lumrik: no private folder for the socket.
</source>
        <translation>lumrik&#xa0;: aucun dossier privé pour la socket.
</translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik does not answer
</source>
        <translation>lumrik&#xa0;: le Lumrik en cours d’exécution ne répond pas
</translation>
    </message>
</context>
</TS>
