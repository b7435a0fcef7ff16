<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A desktop client for Orvendel.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountHeader</name>
    <message>
        <source>Account picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>● Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>○ Not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddContactDialog</name>
    <message>
        <source>Add a friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your friend can push to you and you can push to your friend.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddSubscriptionDialog</name>
    <message>
        <source>Add a subscription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe to a channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the tag of a channel to receive its pushes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel &amp;tag:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgeText</name>
    <message>
        <source>Just now</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>A minute ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>An hour ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Last week</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Alert</name>
    <message>
        <source>Communication failure</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackgroundLife</name>
    <message>
        <source>Lumrik keeps running to show your pushes; open it from the applications menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumrik shows your pushes while its window is closed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CapturePreviewWindow</name>
    <message>
        <source>Screen capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The capture file is gone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandClient</name>
    <message>
        <source>lumrik: the running Lumrik ended the conversation.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: interrupted.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: cannot reach the running Lumrik: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: cannot start Lumrik.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: Lumrik did not start in time.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: the Lumrik socket belongs to another user.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik answered something unreadable.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandDispatcher</name>
    <message>
        <source>Lumrik is still starting.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such file: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already signed in.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>unknown option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik targets [--json]
Lists where pushes can go: kind, name and target identifier.
</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik list [--to TARGET | --from NAME] [--search TEXT] [--limit N] [--json]
Lists the stored pushes, newest first.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik watch [--json]
Prints each new push and each phone notification as it arrives, until interrupted.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik sms --phone NAME --to NUMBER TEXT
Sends a text message through one of the account&apos;s phones.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik status
Shows the sign-in, the stream connection and what the store holds.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik sign-in [--print-url]
Opens the sign-in page, or prints its address.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik sign-out
Signs out of the account.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: lumrik send FILE|URL|TEXT...
       lumrik send -
Opens the panel with the files, address or text (- reads standard input).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik %1: %2 (see lumrik %1 --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to and --from exclude each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--limit needs a positive number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 is required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the message text is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the kind of push is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown kind %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to is required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one file path is required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing to send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: unknown command %1 (see lumrik --help)</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandReports</name>
    <message>
        <source>Signed in as %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not signed in
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stream: connected
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stream: not connected
</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n pushes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Store: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n devices</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contacts</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n grants</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n subscriptions</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n channels</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandServer</name>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ComposeSmsDialog</name>
    <message>
        <source>Send a text message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No phone sends text messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name or number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Characters left and parts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Phone:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ComposerFile</name>
    <message>
        <source>Read error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open the selected file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is too big</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file must be smaller than 20MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not encode the dropped image.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ComposerPages</name>
    <message>
        <source>%1:</source>
        <comment>a field&apos;s label</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chosen file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop a file here, or double-click to choose one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture the screen and send it as a picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture the whole screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture a window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture an area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen captured. Press Send to send it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview the capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard the capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide this panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide this window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsCellDelegate</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsView</name>
    <message>
        <source>Devices, friends and subscriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add friend…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add subscription…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a friend or a subscription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteDeviceDialog</name>
    <message>
        <source>Are you sure you want to delete %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You will no longer be able to push to this device. This operation cannot be undone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You will no longer be able to push to this friend. This operation cannot be undone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to unsubscribe from %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You will no longer receive updates from this channel. This operation cannot be undone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This item cannot be deleted here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeletePushesDialog</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete these items?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete this item?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This operation cannot be undone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopClipboard</name>
    <message>
        <source>This desktop lets Lumrik see the clipboard only while its window is active</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailsPane</name>
    <message>
        <source>Push details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No push selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reactivate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The received URL was invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource is not a regular file (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to download this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be found on current default downloads folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Check your network connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service answered: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service could not handle the request. Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service sent a reply Lumrik cannot read. Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service sent more data than Lumrik accepts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request could not be completed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message>
        <source>%1 GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Could not save file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is larger than %1, the most Lumrik downloads.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File too large</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTransferController</name>
    <message>
        <source>Waiting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <comment>bytes</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KB</source>
        <comment>kilobytes</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <comment>megabytes</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>transferred of total size</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2/s)</source>
        <comment>size, then the rate per second</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication failure</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTransferWindow</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Transfer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderPopup</name>
    <message>
        <source>Other...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListItemsEditor</name>
    <message>
        <source>Item %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListingIterator</name>
    <message>
        <source>The service&apos;s listing of %1 does not end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The listing of %1 could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalMessage</name>
    <message>
        <source>lumrik: the request is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: the request is malformed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik speaks request version %1, this command version %2; restart Lumrik or use the same version.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalStore</name>
    <message>
        <source>Expected a folder to store application data, found a file (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The store file &quot;%1&quot; could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to initialize the store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was an error building up the data file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LumrikApplication</name>
    <message>
        <source>Open Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your sign-in cannot be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No keyring (secret service) is available, so Lumrik keeps your sign-in only until it quits. The next launch will ask you to sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send push</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search pushes (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search pushes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop refreshing (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop refreshing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refreshing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MirrorNotifier</name>
    <message>
        <source>Type a reply and press enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetworkAccess</name>
    <message>
        <source>The server refused the connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server could not complete the request.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationActivation</name>
    <message>
        <source>The notification carries no data to answer with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The received URL was invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationReplyDialog</name>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationRequest</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvendelWorker</name>
    <message>
        <source>The reply could not be read (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service&apos;s reply was too large to read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>Send a push — Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortalRequest</name>
    <message>
        <source>No session bus.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PushComposer</name>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not capture screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected exception.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PushNotifier</name>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to download ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting download ...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PushTexts</name>
    <message>
        <source>To &lt;Unknown device&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From &lt;Unknown sender&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From &lt;Unknown channel&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To me</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PushesView</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pushes</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n items</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No items</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuickSendForm</name>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind of push</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuickSendPanel</name>
    <message>
        <source>Open Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to send pushes to your devices, friends and channels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordTexts</name>
    <message>
        <source>Undefined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All of your pushes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RequestSheet</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>could not write the capture to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenGrab</name>
    <message>
        <source>No screen capture tool was found. Install gnome-screenshot, spectacle, grim or scrot, or set &quot;Screen capture command&quot; in the General settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SendPushDialog</name>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send a Push</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServiceRequestJob</name>
    <message>
        <source>lumrik: the request could not be started.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServiceTransfer</name>
    <message>
        <source>Could not start a connection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>An error ocurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More panes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show notifications for new &amp;pushes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show notifications &amp;mirrored from my phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Universal copy and paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download files &amp;automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in the &amp;taskbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Launch at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the panel as a &amp;normal window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save downloads to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen capture command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty: the portal, then a common tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A program and its arguments; %f stands for the picture file it writes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;downloads to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen &amp;capture command:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files downloaded automatically go to the Downloads folder inside it, never straight into your home folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign &amp;out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Downloads Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” can’t be used for downloads.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumrik can’t write to it. Choose a folder that you can write to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t add Helper App to launch at login item list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove Helper App from launch at login item list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharePushDialog</name>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share this push</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device, friend or channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send &amp;to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This push has been deleted and can no longer be shared.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignInWindow</name>
    <message>
        <source>&amp;Sign in with Orvendel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy sign-in link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Lumrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to see your pushes and to send pushes and files to your devices and friends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signing in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sign-in was not finished in time. Sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue in your browser, then come back here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No browser could be opened. Copy the sign-in link and open it in your browser.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signing in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected response from server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access was denied to your account. Please, try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TargetMatch</name>
    <message>
        <source>lumrik: &quot;%1&quot; names more than one target:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: no target is named &quot;%1&quot;; there are none.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: no target is named &quot;%1&quot;; the targets are:
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WatchCommand</name>
    <message>
        <source>Watching for new pushes and phone notifications.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not signed in to Lumrik.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lumrik, a desktop client for Orvendel.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service API address (…/v2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service web site address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service stream address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OAuth client identifier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With sign-in: print the sign-in address instead of opening a browser.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One of the commands above, or lumrik://oauth… (sign-in callback).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: standard input is too large to send; lumrik send - takes up to 20 MB of text.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such file: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: no private folder for the socket.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lumrik: the running Lumrik does not answer
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
