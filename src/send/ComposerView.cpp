#include "ComposerView.h"

#include "ComposerPages.h"
#include "PushComposer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

ComposerFields ComposerView::fields() const
{
    return stack->fields();
}

void ComposerView::setFileName(const QString &name)
{
    stack->fileTitle->setText(name);
}

void ComposerView::setNoteTitle(const QString &text)
{
    stack->noteTitle->setText(text);
}

void ComposerView::setNoteBody(const QString &text)
{
    stack->noteBody->setPlainText(text);
}

void ComposerView::setLinkTitle(const QString &text)
{
    stack->linkTitle->setText(text);
}

void ComposerView::setLinkURL(const QString &text)
{
    stack->linkURL->setText(text);
}

void ComposerView::clearFields()
{
    stack->clearFields();
}

void ComposerView::showFileIcon(const QIcon &icon)
{
    stack->showFileIcon(icon);
}

void ComposerView::showCapture(bool hasCapture)
{
    stack->showCapture(hasCapture);
}

bool ComposerView::hideWhileCapturing() const
{
    return stack->hideWhileCapturing->isChecked();
}

void ComposerView::listTargets(QComboBox *targets, QPushButton *send, const PushComposer &logic)
{
    const QSignalBlocker blocker(targets);
    targets->clear();
    for (const PushTarget &target : logic.allDevices())
        targets->addItem(target.name);
    targets->setCurrentIndex(logic.selectedIndex());
    send->setEnabled(logic.canSend());
}
