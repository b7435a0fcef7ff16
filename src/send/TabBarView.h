#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

// A row of icon items of which one is selected. A selection by the user (a click, the item's
// key, the arrow keys or an assistive tool) is reported twice: once while the old item is
// still selected and once after the new one is. Selecting by index from code reports nothing.
class TabBarView : public QWidget
{
    Q_OBJECT
public:
    enum SelectionEvent { WillSelect = 0, DidSelect = 1 };

    explicit TabBarView(QWidget *parent = nullptr);

    // The key works anywhere in the bar's window while the bar is shown.
    void addItem(const QIcon &icon, int tag, const QString &toolTip, const QKeySequence &key);
    int count() const { return int(items.size()); }
    int tagAt(int index) const;
    QKeySequence keyAt(int index) const;
    QToolButton *buttonAt(int index) const;
    void setItemIcon(int index, const QIcon &icon);
    void setIconSize(const QSize &size);

    int selectedIndex() const { return selected; }
    void selectIndex(int index);
    // What a click on the item does: both reports around the change.
    void chooseIndex(int index);

signals:
    void selectionReported(int event, int tag, int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Item {
        QToolButton *button = nullptr;
        int tag = 0;
        QKeySequence key;
    };
    void showSelection();

    QHBoxLayout *row;
    QList<Item> items;
    int selected = -1;
};
