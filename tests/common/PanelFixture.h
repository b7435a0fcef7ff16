#pragma once

// The tray panel with a pretend application around it, and the kinds of content users drop,
// for the suites of the panel and of the windows that route drops into it.

#include "QuickSendPanel.h"
#include "SessionState.h"
#include "ShareRouter.h"
#include "TrayIconView.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// An icon shown in a tray at a known place.
class FakeTrayIconView : public TrayIconView
{
public:
    FakeTrayIconView() : TrayIconView(nullptr) {}
    bool isShown() const override { return shown; }
    QRect globalRect() const override { return rect; }
    std::optional<QPoint> activationPoint() const override { return std::nullopt; }

    bool shown = true;
    QRect rect{500, 0, 24, 24};
};

// The panel and the router wired as the application object wires them: the icon follows the
// panel; the panel's requests and openings are recorded.
class FakeApp : public QObject
{
public:
    FakeApp(PushComposer::Services services)
    {
        session.setSignedOut(false);
        panel = std::make_unique<QuickSendPanel>(services, &icon);
        connect(panel.get(), &QuickSendPanel::hasActivePanelChanged, this, [this](bool open) {
            icon.setHighlighted(open);
            opens += open ? 1 : 0;
        });
        const auto record = [this](void (QuickSendPanel::*request)(), const char *name) {
            connect(panel.get(), request, this, [this, name] { calls << QLatin1String(name); });
        };
        record(&QuickSendPanel::mainWindowRequested, "main");
        record(&QuickSendPanel::aboutWindowRequested, "about");
        record(&QuickSendPanel::settingsWindowRequested, "settings");
        record(&QuickSendPanel::quitRequested, "quit");
        router = std::make_unique<ShareRouter>(session, [this] { return panel.get(); });
        panel->setDropHandlers(router.get(), router->dropHandlers());
    }

    // The tray icon's click, as the application toggles the panel.
    void togglePanel() { panel->togglePanel(); }

    FakeTrayIconView icon;
    SessionState session;
    int opens = 0; // how often the panel opened
    QStringList calls;
    std::unique_ptr<QuickSendPanel> panel;
    std::unique_ptr<ShareRouter> router;
};

// What a drag carries, made in a folder for the files it names.
using Drop = std::function<QMimeData *(const QString &folder)>;
Q_DECLARE_METATYPE(Drop)

namespace Drops {

inline QMimeData *file(const QString &folder)
{
    const QString path = folder + QStringLiteral("/photo notes.txt");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("notes");
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

inline QMimeData *link(const QString &)
{
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("https://example.org/page"))});
    return data;
}

inline QMimeData *text(const QString &)
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("shopping list"));
    return data;
}

inline QMimeData *image(const QString &)
{
    auto *data = new QMimeData;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    data->setImageData(picture);
    return data;
}

} // namespace Drops
