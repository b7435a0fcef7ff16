#pragma once

#include "ComposerView.h"
#include "PushComposer.h"

#include <QWidget>

class ComposerPages;
class QComboBox;
class QPushButton;
class TabBarView;

// The quick-send form of the tray panel: a tab bar of the six kinds, their pages, the target
// chooser and the send button. The panel window hosts it and fills it through the operations
// below (shared files, links and text).
class QuickSendForm : public QWidget, public ComposerView
{
    Q_OBJECT
public:
    explicit QuickSendForm(PushComposer::Services services, QWidget *parent = nullptr);
    ~QuickSendForm() override;

    PushComposer *composer() const { return logic; }
    TabBarView *tabBar() const { return tabs; }
    QComboBox *targetChooser() const { return targets; }
    QPushButton *sendButton() const { return send; }

    void setFileURL(const QUrl &url) { logic->setFileURL(url); }
    void setFileData(const QByteArray &bytes, const QString &type, const QString &name)
    {
        logic->setFileData(bytes, type, name);
    }
    void resetViews() { logic->resetViews(); }
    void setSelectedTab(int tab) { logic->setSelectedTab(tab); }

    // ComposerView
    void closeAfterSending() override;
    void getOutOfTheWay() override;
    void comeBack() override;
    void afterChoosingFile() override;
    QWidget *alertParent() override { return this; }

signals:
    // The form is done with the panel for now (a push went, a capture starts): close it if open.
    void closeRequested();
    // The form needs the panel back (a capture or a file chooser ended): open it if closed.
    void reopenRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showTargets();
    // The bar reports a choice before and after it; the form follows the second report.
    void tabBarSelection(int event, int tag, int index);
    void updateTabIcons();

    TabBarView *tabs;
    QComboBox *targets;
    QPushButton *send;
    PushComposer *logic;
};
