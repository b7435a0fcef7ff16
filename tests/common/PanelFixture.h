#pragma once

// The tray panel with a pretend application around it, and the kinds of content users drop,
// for the suites of the panel and of the windows that route drops into it.

#include "QuickSendPanel.h"
#include "QuickSendPanelDelegate.h"
#include "ShareHost.h"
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

// The application as the panel and the router see it: the icon follows the panel as the
// application object keeps it.
class FakeApp : public QObject, public QuickSendPanelDelegate, public ShareHost
{
public:
    FakeApp(PushComposer::Services services)
    {
        panel = std::make_unique<QuickSendPanel>(this, services);
        connect(panel.get(), &QuickSendPanel::hasActivePanelChanged, this,
                [this](bool open) { icon.setHighlighted(open); });
        router = std::make_unique<ShareRouter>(*this);
        panel->setDropDelegate(router.get());
    }

    TrayIconView *iconViewForPanel(QuickSendPanel *) override { return &icon; }
    bool signedOut() const override { return isSignedOut; }
    void togglePanel() override
    {
        ++toggles;
        icon.setHighlighted(!icon.isHighlighted());
        panel->setHasActivePanel(icon.isHighlighted());
    }
    QuickSendPanel *quickSendPanel() override { return panel.get(); }
    void openMainWindow() override { calls << QStringLiteral("main"); }
    void openAboutWindow() override { calls << QStringLiteral("about"); }
    void openSettingsWindow() override { calls << QStringLiteral("settings"); }
    void quitApp() override { calls << QStringLiteral("quit"); }

    FakeTrayIconView icon;
    bool isSignedOut = false;
    int toggles = 0;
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
