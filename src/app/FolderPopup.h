#pragma once

#include <QComboBox>
#include <QString>

// The downloads folder pop-up: the current folder (name and icon) first, a separator and
// "Other...". Choosing "Other..." shows the current folder again and emits otherChosen().
class FolderPopup : public QComboBox
{
    Q_OBJECT
public:
    explicit FolderPopup(QWidget *parent = nullptr);

    // Rebuilds the menu for the folder at path.
    void setFolder(const QString &path);
    // Shows another folder in the first item, keeping the menu.
    void setFirstItem(const QString &path);

    static QString otherTitle() { return tr("Other..."); }
    static int otherIndex() { return 2; }

signals:
    void otherChosen();

private:
    static QString displayName(const QString &path);
};
