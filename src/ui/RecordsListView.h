#pragma once

#include <QListView>
#include <QPointer>
#include <functional>

class QMenu;

// The records list's view: a context menu per row whose items are all disabled for the rows
// the rule names, and horizontal grid lines only in the empty space below the last row.
class RecordsListView : public QListView
{
    Q_OBJECT
public:
    // True when every item of the row menu is to be disabled for that row.
    using MenuRule = std::function<bool(int row)>;

    explicit RecordsListView(QWidget *parent = nullptr);

    void setRowMenu(QMenu *menu);
    void setMenuRule(MenuRule rule) { menuRule = std::move(rule); }
    // Items the rule leaves enabled are enabled only when this says they can run.
    void setItemAvailability(std::function<bool(QAction *)> available);

    // The menu for a click at `position` (viewport coordinates), with its items enabled or
    // disabled, or null outside every row. Selects the clicked row when it is not selected.
    QMenu *menuForPosition(const QPoint &position);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QMenu> rowMenu;
    MenuRule menuRule;
    std::function<bool(QAction *)> availability;
};
