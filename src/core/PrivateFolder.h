#pragma once

#include <QString>

// Folders that only this user can reach: the single-instance socket and its lock, the
// preferences, screen captures.
namespace PrivateFolder {

// A directory itself (not a link to one, checked with lstat) that this user owns and that no
// one else may enter or list.
bool isPrivate(const QString &path);
// Makes `path` (and its missing parents) and closes it to others: a folder of ours that is
// merely too open becomes 0700; a link or someone else's folder is left alone. True when the
// folder is private afterwards.
bool make(const QString &path);
// $XDG_RUNTIME_DIR when it is private; else "lumrik/run" under the user's cache folder, made 0700.
// Never the shared temporary folder. Empty when there is none.
QString forSockets();

} // namespace PrivateFolder
