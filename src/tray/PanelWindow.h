#pragma once

#include <QWidget>

// The panel's window: frameless and see-through around its drawn background, above other
// windows, taking the focus when shown. As an ordinary window (no tray to hang from) it has
// a frame and a title. It reports the focus leaving it, Escape and its closing.
class PanelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PanelWindow(QWidget *parent = nullptr);

    // Frameless popup (true) or ordinary window (false); takes effect at the next show.
    void setPopup(bool popup);
    bool isPopup() const { return popup; }

signals:
    void focusLost();
    void closing();
    void resized();
    void escapePressed();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool popup = true;
};
