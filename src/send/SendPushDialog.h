#pragma once

#include "ComposerView.h"
#include "PushComposer.h"

#include <QDialog>

class ComposerPages;
class QButtonGroup;
class QComboBox;
class QPushButton;

// The send window: a dialog, window-modal on the window that opens it (or on its own without
// one), with the six kinds side by side, their pages, the target chooser, Cancel and Send. It
// closes after a push has gone or an upload has started, and on Cancel.
class SendPushDialog : public QDialog, public ComposerView
{
    Q_OBJECT
public:
    explicit SendPushDialog(PushComposer::Services services, QWidget *parent = nullptr);
    ~SendPushDialog() override;

    PushComposer *composer() const { return logic; }
    QComboBox *targetChooser() const { return targets; }
    QPushButton *sendButton() const { return send; }
    QPushButton *cancelButton() const { return cancelBtn; }
    QButtonGroup *kindButtons() const { return kinds; }

    // How the main window fills it, besides the fields' setters.
    void setSelectedTab(int tab) { logic->setSelectedTab(tab); }
    bool didDropFile(const QUrl &url) { return logic->didDropFile(url); }

    // Stops a push in flight, then closes.
    void cancel();
    void reject() override;

    // ComposerView
    void closeAfterSending() override;
    void getOutOfTheWay() override;
    void comeBack() override;
    QWidget *alertParent() override { return this; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void showTargets();
    void updateKindIcons();
    QWidget *windowToHide();

    QButtonGroup *kinds;
    QComboBox *targets;
    QPushButton *send;
    QPushButton *cancelBtn;
    PushComposer *logic;
};
