#pragma once

#include <QString>

// Shows a file selected in the desktop's file manager.
class FileRevealer
{
public:
    // Asks the file manager over D-Bus (org.freedesktop.FileManager1 ShowItems) and, when no
    // file manager answers, opens the folder holding the file.
    static void reveal(const QString &path);
};
