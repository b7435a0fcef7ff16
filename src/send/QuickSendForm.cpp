#include "QuickSendForm.h"

#include "ComposerIcons.h"
#include "ComposerPages.h"
#include "DragZoneView.h"
#include "ListItemsEditor.h"
#include "TabBarView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QuickSendForm::QuickSendForm(PushComposer::Services services, QWidget *parent)
    : QWidget(parent), ComposerView(new ComposerPages(ComposerPages::Style::Panel)),
      tabs(new TabBarView), targets(new QComboBox), send(new QPushButton(tr("Send")))
{
    setObjectName(QStringLiteral("Panel"));
    logic = new PushComposer(PushComposer::FrontEnd::Panel, std::move(services), this, this);

    tabs->setObjectName(QStringLiteral("tabBar"));
    tabs->setAccessibleName(tr("Kind of push"));
    for (int tab = 0; tab < PushComposer::TabCount; ++tab) {
        // Ctrl+0 … Ctrl+5 pick the kinds anywhere in the panel.
        tabs->addItem(QIcon(), tab, PushComposer::titleOf(tab),
                      QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tab)));
    }
    tabs->setIconSize(QSize(12, 12));
    updateTabIcons();
    connect(tabs, &TabBarView::selectionReported, this, &QuickSendForm::tabBarSelection);
    connect(logic, &PushComposer::selectedTabChanged, this, [this](int tab) {
        tabs->selectIndex(tab);
        stack->setCurrentIndex(tab);
        tabs->setAccessibleDescription(PushComposer::titleOf(tab));
    });

    targets->setObjectName(QStringLiteral("targets"));
    targets->setAccessibleName(tr("Send to"));
    targets->view()->setAccessibleName(targets->accessibleName());
    targets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    targets->setMinimumContentsLength(8);
    send->setObjectName(QStringLiteral("sendButton"));
    send->setAccessibleName(tr("Send"));
    send->setAutoDefault(false);
    connect(send, &QPushButton::clicked, logic, &PushComposer::send);
    connect(targets, &QComboBox::currentIndexChanged, logic, &PushComposer::setSelectedIndex);
    connect(logic, &PushComposer::targetsChanged, this, &QuickSendForm::showTargets);

    // The File tab's area only answers double clicks here: drags fall through to the panel's
    // own zone, which routes them like anything shared into the panel.
    stack->dragZone->setHandlers(logic, logic->dropHandlers());
    stack->dragZone->setAllowsFiles(false);
    connect(stack->chooseFile, &QPushButton::clicked, logic, &PushComposer::onDoubleClick);
    connect(stack->captureScreenButton, &QPushButton::clicked, logic, &PushComposer::captureScreen);
    connect(stack->captureWindowButton, &QPushButton::clicked, logic, &PushComposer::captureWindow);
    connect(stack->captureSelectionButton, &QPushButton::clicked, logic,
            &PushComposer::captureSelection);
    connect(stack->previewButton, &QPushButton::clicked, logic, &PushComposer::previewCapture);
    connect(stack->discardButton, &QPushButton::clicked, logic, &PushComposer::discardCapture);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(targets, 1);
    bottom->addWidget(send);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(tabs);
    layout->addWidget(stack, 1);
    layout->addLayout(bottom);

    ComposerPages::chainFocus(QList<QWidget *>{tabs} + stack->focusChain() +
                              QList<QWidget *>{targets, send});
    logic->loadDevices();
}

QuickSendForm::~QuickSendForm() = default;

void QuickSendForm::showTargets()
{
    ComposerView::listTargets(targets, send, *logic);
}

void QuickSendForm::tabBarSelection(int event, int, int index)
{
    if (event == TabBarView::DidSelect)
        logic->setSelectedTab(index);
}

void QuickSendForm::updateTabIcons()
{
    const QColor color = palette().color(QPalette::WindowText);
    for (int tab = 0; tab < PushComposer::TabCount; ++tab)
        tabs->setItemIcon(tab, ComposerIcons::icon(PushComposer::iconNameOf(tab), color));
}

void QuickSendForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateTabIcons();
}

void QuickSendForm::closeAfterSending()
{
    emit closeRequested();
}

void QuickSendForm::getOutOfTheWay()
{
    emit closeRequested();
}

void QuickSendForm::comeBack()
{
    emit reopenRequested();
}

void QuickSendForm::afterChoosingFile()
{
    // A popup panel closed when the chooser took the focus; an ordinary window is still open.
    comeBack();
}

#include "moc_QuickSendForm.cpp"
