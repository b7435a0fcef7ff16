#pragma once

#include <QWidget>

// The panel's window: frameless and see-through around its drawn background, above other
// windows, taking the focus when shown. As an ordinary window (no tray to hang from) it has
// a frame and a title. It reports the focus leaving it, Escape and its closing.
class Panel : public QWidget
{
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);

    // Frameless popup (true) or ordinary window (false); takes effect at the next show.
    void setPopup(bool popup);
    bool isPopup() const { return popup; }

signals:
    void windowDidResignKey();
    void windowWillClose();
    void windowDidResize();
    void cancelOperation();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool popup = true;
};
