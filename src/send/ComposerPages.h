#pragma once

#include "ComposerFields.h"

#include <QStackedWidget>

class DragZoneView;
class ListItemsEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The six pages of a send form, one per kind, in the kinds' order. The panel and the send
// window name their fields differently and show the file at different sizes.
class ComposerPages : public QStackedWidget
{
    Q_OBJECT
public:
    enum class Style { Panel, SendWindow };

    explicit ComposerPages(Style style, QWidget *parent = nullptr);

    ComposerFields fields() const;
    void clearFields();
    void showFileIcon(const QIcon &icon);
    void showCapture(bool hasCapture);
    // The page controls in the order Tab moves through them.
    QList<QWidget *> focusChain() const;
    // Chains widgets in this order for the Tab key.
    static void chainFocus(const QList<QWidget *> &widgets);

    QLineEdit *noteTitle;
    QPlainTextEdit *noteBody;
    QLineEdit *linkTitle;
    QLineEdit *linkURL;
    QLineEdit *listTitle;
    ListItemsEditor *listItems;
    QLineEdit *addressTitle;
    QPlainTextEdit *addressBody;
    QLineEdit *fileTitle;
    QLabel *fileIcon;
    DragZoneView *dragZone;
    QPushButton *chooseFile;

    QWidget *noCaptureView;
    QWidget *hasCaptureView;
    QPushButton *captureScreenButton;
    QPushButton *captureWindowButton;
    QPushButton *captureSelectionButton;
    QCheckBox *hideWhileCapturing;
    QPushButton *previewButton;
    QPushButton *discardButton;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *notePage();
    QWidget *linkPage();
    QWidget *listPage();
    QWidget *filePage();
    QWidget *addressPage();
    QWidget *screenPage();
    void updateEmptyZone();

    Style style;
    int iconSize;
    bool hasFile = false;
};
