#include "FolderPopup.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

FolderPopup::FolderPopup(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("Folders"));
    setIconSize(QSize(16, 16));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index != otherIndex())
            return;
        setCurrentIndex(0); // "Other..." never stays shown
        emit otherChosen();
    });
}

void FolderPopup::setFolder(const QString &path)
{
    const QSignalBlocker block(this);
    clear();
    addItem(QString());
    insertSeparator(1);
    addItem(otherTitle());
    setFirstItem(path);
    setCurrentIndex(0);
}

void FolderPopup::setFirstItem(const QString &path)
{
    setItemText(0, displayName(path));
    setItemIcon(0, QFileIconProvider().icon(QFileInfo(path)));
    setItemData(0, path, Qt::ToolTipRole);
}

QString FolderPopup::displayName(const QString &path)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

#include "moc_FolderPopup.cpp"
