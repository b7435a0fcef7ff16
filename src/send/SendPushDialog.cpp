#include "SendPushDialog.h"

#include "ComposerIcons.h"
#include "ComposerPages.h"
#include "DragZoneView.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

SendPushDialog::SendPushDialog(PushComposer::Services services, QWidget *parent)
    : QDialog(parent), ComposerView(new ComposerPages(ComposerPages::Style::SendWindow)),
      kinds(new QButtonGroup(this)), targets(new QComboBox), send(new QPushButton(tr("Send"))),
      cancelBtn(new QPushButton(tr("Cancel")))
{
    setObjectName(QStringLiteral("SendPushWindow"));
    setWindowTitle(tr("Send a Push"));
    // A sheet on the window that opens it.
    setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
    logic = new PushComposer(PushComposer::FrontEnd::SendWindow, std::move(services), this, this);

    auto *kindRow = new QHBoxLayout;
    kindRow->setSpacing(2);
    kinds->setExclusive(true);
    for (int tab = 0; tab < PushComposer::TabCount; ++tab) {
        auto *kind = new QToolButton;
        kind->setText(PushComposer::titleOf(tab));
        kind->setAccessibleName(PushComposer::titleOf(tab));
        kind->setToolTip(PushComposer::titleOf(tab));
        kind->setCheckable(true);
        kind->setAutoRaise(true);
        kind->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        kind->setIconSize(QSize(20, 20));
        kind->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        kinds->addButton(kind, tab);
        kindRow->addWidget(kind);
    }
    kinds->button(logic->selectedTab())->setChecked(true);
    updateKindIcons();
    // Toggled, not only clicked: assistive technologies check a kind without a click.
    connect(kinds, &QButtonGroup::idToggled, logic, [this](int tab, bool checked) {
        if (checked)
            logic->setSelectedTab(tab);
    });
    connect(logic, &PushComposer::selectedTabChanged, this, [this](int tab) {
        kinds->button(tab)->setChecked(true);
        stack->setCurrentIndex(tab);
    });

    targets->setObjectName(QStringLiteral("targets"));
    targets->setAccessibleName(tr("Send to"));
    targets->view()->setAccessibleName(targets->accessibleName());
    auto *toLabel = new QLabel(tr("&To:"));
    toLabel->setBuddy(targets);
    // No default button: Return belongs to the fields (a line break in a text body, the next
    // row of a list, nothing in a single line) and never sends a half-filled push.
    for (QPushButton *b : {send, cancelBtn}) {
        b->setAutoDefault(false);
        b->setAccessibleName(b->text());
    }
    auto *sendShortcut = new QShortcut(this);
    sendShortcut->setKeys(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(sendShortcut, &QShortcut::activated, send, &QPushButton::click);
    send->setObjectName(QStringLiteral("sendButton"));
    cancelBtn->setObjectName(QStringLiteral("cancelButton"));
    connect(send, &QPushButton::clicked, logic, &PushComposer::send);
    connect(cancelBtn, &QPushButton::clicked, this, &SendPushDialog::cancel);
    connect(targets, &QComboBox::currentIndexChanged, logic, &PushComposer::setSelectedIndex);
    connect(logic, &PushComposer::targetsChanged, this, &SendPushDialog::showTargets);

    stack->dragZone->setHandlers(logic, logic->dropHandlers());
    connect(stack->chooseFile, &QPushButton::clicked, logic, &PushComposer::onDoubleClick);
    connect(stack->captureScreenButton, &QPushButton::clicked, logic, &PushComposer::captureScreen);
    connect(stack->captureWindowButton, &QPushButton::clicked, logic, &PushComposer::captureWindow);
    connect(stack->captureSelectionButton, &QPushButton::clicked, logic,
            &PushComposer::captureSelection);
    connect(stack->previewButton, &QPushButton::clicked, logic, &PushComposer::previewCapture);
    connect(stack->discardButton, &QPushButton::clicked, logic, &PushComposer::discardCapture);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(toLabel);
    bottom->addWidget(targets, 1);
    bottom->addSpacing(12);
    bottom->addWidget(cancelBtn);
    bottom->addWidget(send);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(kindRow);
    layout->addWidget(stack, 1);
    layout->addLayout(bottom);
    resize(480, 360);

    QList<QWidget *> chain;
    for (QAbstractButton *kind : kinds->buttons())
        chain << kind;
    ComposerPages::chainFocus(chain + stack->focusChain() +
                              QList<QWidget *>{targets, cancelBtn, send});

    logic->loadDevices();
}

SendPushDialog::~SendPushDialog() = default;

void SendPushDialog::showTargets()
{
    ComposerView::listTargets(targets, send, *logic);
}

void SendPushDialog::updateKindIcons()
{
    const QColor color = palette().color(QPalette::ButtonText);
    for (int tab = 0; tab < PushComposer::TabCount; ++tab)
        kinds->button(tab)->setIcon(ComposerIcons::icon(PushComposer::iconNameOf(tab), color));
}

void SendPushDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateKindIcons();
}

void SendPushDialog::cancel()
{
    logic->cancel();
    QDialog::reject();
}

void SendPushDialog::reject()
{
    cancel();
}

void SendPushDialog::closeAfterSending()
{
    accept();
}

QWidget *SendPushDialog::windowToHide()
{
    return parentWidget() ? parentWidget()->window() : this;
}

void SendPushDialog::getOutOfTheWay()
{
    windowToHide()->showMinimized();
}

void SendPushDialog::comeBack()
{
    QWidget *window = windowToHide();
    if (window->isMinimized() || !window->isVisible())
        window->showNormal();
    window->raise();
    activateWindow();
}

#include "moc_SendPushDialog.cpp"
