#include "QuickSendPanel.h"

#include "BackgroundView.h"
#include "DragZoneView.h"
#include "EventHub.h"
#include "PanelLog.h"
#include "PanelWindow.h"
#include "Preferences.h"
#include "QuickSendForm.h"
#include "TrayIconView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace PanelGeometry;

namespace {

// A click on the icon reaches us this long after the focus loss it caused, at most.
constexpr qint64 IconClickDebounceMs = 300;

QScreen *screenFor(const QPoint &point)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

bool clientPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A small cog in the text colour: the menu of the panel.
QIcon cogIcon(const QColor &color)
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        p.translate(8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (int tooth = 0; tooth < 8; ++tooth) {
            p.drawRoundedRect(QRectF(-1.3, -7.2, 2.6, 3.4), 0.6, 0.6);
            p.rotate(45);
        }
        QPainterPath ring;
        ring.addEllipse(QPointF(0, 0), 5.2, 5.2);
        ring.addEllipse(QPointF(0, 0), 2.2, 2.2);
        p.drawPath(ring);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QuickSendPanel::QuickSendPanel(PushComposer::Services s, TrayIconView *i, QObject *parent)
    : QObject(parent), icon(i), services(std::move(s))
{
    hideTimer.setSingleShot(true);
    hideTimer.setInterval(HideAfterMs);
    connect(&hideTimer, &QTimer::timeout, this, [this] {
        if (!active)
            panel->hide();
    });
    loadWindow();
    setSigned(true);
    if (services.hub) {
        connect(services.hub, &EventHub::NotificationUserSignin, this, &QuickSendPanel::userSignin);
        connect(services.hub, &EventHub::NotificationUserSignout, this,
                &QuickSendPanel::userSignout);
    }
}

QuickSendPanel::~QuickSendPanel()
{
    if (animation)
        animation->stop();
}

void QuickSendPanel::loadWindow()
{
    panel = std::make_unique<PanelWindow>();
    panel->setFixedSize(Width, Height);
    connect(panel.get(), &PanelWindow::focusLost, this, &QuickSendPanel::focusLost);
    connect(panel.get(), &PanelWindow::closing, this, &QuickSendPanel::closing);
    connect(panel.get(), &PanelWindow::resized, this, &QuickSendPanel::resized);
    connect(panel.get(), &PanelWindow::escapePressed, this, &QuickSendPanel::escapePressed);

    background = new BackgroundView(panel.get());
    background->setObjectName(QStringLiteral("backgroundView"));
    background->setGeometry(0, 0, Width, Height);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setSpacing(0);
    const auto fitBody = [this, backgroundLayout] {
        backgroundLayout->setContentsMargins(background->bodyMargins());
    };
    fitBody();
    connect(background, &BackgroundView::bodyMarginsChanged, this, fitBody);

    // Anything dropped on the panel, outside a field that takes it, lands here.
    drops = new DragZoneView;
    drops->setObjectName(QStringLiteral("panelDropZone"));
    backgroundLayout->addWidget(drops);

    cog = std::make_unique<QMenu>();
    cog->setObjectName(QStringLiteral("cogMenu"));
    cog->addAction(tr("Open Lumrik"), this, &QuickSendPanel::mainWindowRequested);
    cog->addAction(tr("About Lumrik"), this, &QuickSendPanel::aboutWindowRequested);
    cog->addAction(tr("Settings"), this, &QuickSendPanel::settingsWindowRequested);
    cog->addSeparator();
    cog->addAction(tr("Quit"), this, &QuickSendPanel::quitRequested);

    cogTool = new QToolButton;
    cogTool->setObjectName(QStringLiteral("cogButton"));
    cogTool->setAccessibleName(tr("Menu"));
    cogTool->setToolTip(tr("Menu"));
    cogTool->setAutoRaise(true);
    cogTool->setIcon(cogIcon(panel->palette().color(QPalette::WindowText)));
    cogTool->setIconSize(QSize(16, 16));
    connect(cogTool, &QToolButton::clicked, this, &QuickSendPanel::showCogMenu);

    quickSend = new QuickSendForm(services);
    connect(quickSend, &QuickSendForm::closeRequested, this, [this] {
        if (active)
            togglePanel();
    });
    connect(quickSend, &QuickSendForm::reopenRequested, this, [this] {
        if (!active)
            togglePanel();
    });

    unsigned_ = new QWidget;
    unsigned_->setObjectName(QStringLiteral("unsignedView"));
    auto *message = new QLabel(tr("Sign in to send pushes to your devices, friends "
                                  "and channels."));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    auto *signIn = new QPushButton(tr("Sign In…"));
    signIn->setObjectName(QStringLiteral("signInButton"));
    signIn->setAccessibleName(tr("Sign In"));
    connect(signIn, &QPushButton::clicked, this, &QuickSendPanel::mainWindowRequested);
    auto *unsignedLayout = new QVBoxLayout(unsigned_);
    unsignedLayout->addStretch(1);
    unsignedLayout->addWidget(message);
    unsignedLayout->addWidget(signIn, 0, Qt::AlignHCenter);
    unsignedLayout->addStretch(1);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(8, 2, 2, 0);
    heading = new QLabel(QStringLiteral("Lumrik"));
    heading->setObjectName(QStringLiteral("panelTitle"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    header->addWidget(heading);
    header->addStretch(1);
    header->addWidget(cogTool);

    auto *content = new QVBoxLayout(drops);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addLayout(header);
    content->addWidget(quickSend, 1);
    content->addWidget(unsigned_, 1);
}

QWidget *QuickSendPanel::signedView() const
{
    return quickSend;
}

void QuickSendPanel::setPushAPI(OrvendelAPI *api)
{
    services.api = api;
    quickSend->composer()->setPushAPI(api);
}

void QuickSendPanel::setDropHandlers(QObject *context, DragZoneView::Handlers handlers)
{
    drops->setHandlers(context, std::move(handlers));
}

void QuickSendPanel::setHasActivePanel(bool flag)
{
    if (flag == active)
        return;
    active = flag;
    if (flag)
        openPanel();
    else
        closePanel();
    emit hasActivePanelChanged(flag);
}

void QuickSendPanel::togglePanel()
{
    setHasActivePanel(!active);
}

StatusRect QuickSendPanel::statusRectForWindow() const
{
    const TrayIconView *view = icon;
    const QRect icon = view ? view->globalRect() : QRect();
    const std::optional<QPoint> cursor = view ? view->activationPoint() : std::nullopt;
    const QPoint anchor =
        !icon.isEmpty() ? icon.center()
                        : cursor.value_or(QGuiApplication::primaryScreen()->geometry().center());
    const QScreen *screen =
        icon.isEmpty() && !cursor ? QGuiApplication::primaryScreen() : screenFor(anchor);
    return PanelGeometry::statusRectForWindow(icon, cursor, screen->geometry(),
                                              screen->availableGeometry());
}

void QuickSendPanel::openPanel()
{
    hideTimer.stop();
    if (animation)
        animation->stop();
    const TrayIconView *view = icon;
    const bool inTray = view && view->isShown();
    if (!inTray || (services.preferences && services.preferences->panelAsWindow())) {
        // No tray to hang from, or a window system that places windows itself (the user's
        // choice): an ordinary window the window manager places, without an arrow.
        lastPlacement = Placement();
        lastPlacement.arrow = false;
        panel->setPopup(false);
        heading->hide(); // the window's title says it
        background->setHasArrow(false);
        background->setArrowAtBottom(false);
        panel->setWindowOpacity(1.0);
        panel->show();
        panel->raise();
        panel->activateWindow();
        openMs = 0;
        return;
    }
    if (!panel->isPopup())
        panel->setPopup(true);
    heading->show();

    status = statusRectForWindow();
    QScreen *screen = screenFor(status.rect.center());
    const QRect available = screen->availableGeometry();
    lastPlacement = clientPlacesWindows() ? place(status, available) : placeTopRight(available);
    background->setHasArrow(lastPlacement.arrow);
    background->setArrowAtBottom(lastPlacement.edge == Edge::Bottom);
    background->setArrowX(lastPlacement.arrowX);

    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    openMs = openDuration(modifiers);
    if (logsRectangles(modifiers))
        qCInfo(lcPanel).noquote() << logMessage(status.rect, screen->geometry(),
                                                lastPlacement.frame);

    panel->setWindowOpacity(0.0);
    panel->move(lastPlacement.start.topLeft());
    panel->show();
    panel->raise();
    panel->activateWindow();

    auto *group = new QParallelAnimationGroup(this);
    auto *slide = new QPropertyAnimation(panel.get(), "pos", group);
    slide->setDuration(openMs);
    slide->setEndValue(lastPlacement.frame.topLeft());
    auto *fade = new QPropertyAnimation(panel.get(), "windowOpacity", group);
    fade->setDuration(openMs);
    fade->setEndValue(1.0);
    animation = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuickSendPanel::closePanel()
{
    if (animation)
        animation->stop();
    if (!panel->isPopup()) {
        panel->hide();
        return;
    }
    auto *fade = new QPropertyAnimation(panel.get(), "windowOpacity", this);
    fade->setDuration(FadeMs);
    fade->setEndValue(0.0);
    animation = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    hideTimer.start();
}

void QuickSendPanel::focusLost()
{
    if (!active || !panel->isPopup())
        return;
    focusLostTimer.start();
    setHasActivePanel(false);
}

bool QuickSendPanel::justLostFocus() const
{
    return focusLostTimer.isValid() && focusLostTimer.elapsed() < IconClickDebounceMs;
}

void QuickSendPanel::closing()
{
    setHasActivePanel(false);
    panel->hide();
}

void QuickSendPanel::resized()
{
    if (!active || !panel->isPopup() || !lastPlacement.arrow)
        return;
    background->setArrowX(arrowXFor(status.rect, panel->x()));
}

void QuickSendPanel::escapePressed()
{
    setHasActivePanel(false);
}

void QuickSendPanel::setSigned(bool flag)
{
    quickSend->setVisible(flag);
    unsigned_->setVisible(!flag);
}

void QuickSendPanel::userSignin()
{
    setSigned(true);
}

void QuickSendPanel::userSignout()
{
    quickSend->resetViews();
    setSigned(false);
}

void QuickSendPanel::showCogMenu()
{
    cog->popup(cogTool->mapToGlobal(QPoint(0, cogTool->height())));
}

#include "moc_QuickSendPanel.cpp"
