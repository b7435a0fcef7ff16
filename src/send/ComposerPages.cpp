#include "ComposerPages.h"

#include "ComposerIcons.h"
#include "DragZoneView.h"
#include "ListItemsEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString name(ComposerPages::Style style, const char *panel, const char *window)
{
    return QString::fromLatin1(style == ComposerPages::Style::Panel ? panel : window);
}

QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false); // Return in a field never presses a button
    b->setAccessibleName(QString(text).remove(QStringLiteral("…")));
    return b;
}

} // namespace

ComposerPages::ComposerPages(Style s, QWidget *parent)
    : QStackedWidget(parent), style(s), iconSize(s == Style::Panel ? 64 : 128)
{
    addWidget(notePage());
    addWidget(linkPage());
    addWidget(listPage());
    addWidget(filePage());
    addWidget(addressPage());
    addWidget(screenPage());
    showCapture(false);
    showFileIcon(QIcon());
}

namespace {

// "Title:"; French puts a space before the colon.
QString captionText(const QString &label)
{
    return QCoreApplication::translate("ComposerPages", "%1:", "a field's label").arg(label);
}

// One labelled field: a placeholder in the small panel, a label beside it in the window.
void addField(ComposerPages::Style style, QVBoxLayout *column, QFormLayout *form,
              const QString &label, QWidget *field, int stretch = 0)
{
    field->setAccessibleName(label);
    if (style == ComposerPages::Style::Panel) {
        // The small panel has no room for labels: the placeholder names the field.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setPlaceholderText(label);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
            text->setPlaceholderText(label);
        column->addWidget(field, stretch);
    } else {
        auto *caption = new QLabel(captionText(label));
        caption->setBuddy(field);
        // One label width on every page, so that the fields line up when the kind changes.
        caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(
            captionText(QCoreApplication::translate("ComposerPages", "File name"))));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addRow(caption, field);
    }
}

struct Page {
    QWidget *widget;
    QVBoxLayout *column;
    QFormLayout *form;
};

Page newPage(ComposerPages::Style style)
{
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    QFormLayout *form = nullptr;
    if (style == ComposerPages::Style::SendWindow) {
        form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addLayout(form, 1);
    }
    return {widget, column, form};
}

} // namespace

QWidget *ComposerPages::notePage()
{
    Page page = newPage(style);
    noteTitle = new QLineEdit;
    noteTitle->setObjectName(name(style, "noteTitle", "note_title"));
    noteBody = new QPlainTextEdit;
    noteBody->setObjectName(name(style, "noteBody", "note_body"));
    noteBody->setTabChangesFocus(true);
    addField(style, page.column, page.form, tr("Title"), noteTitle);
    addField(style, page.column, page.form, tr("Note"), noteBody, 1);
    return page.widget;
}

QWidget *ComposerPages::linkPage()
{
    Page page = newPage(style);
    linkTitle = new QLineEdit;
    linkTitle->setObjectName(name(style, "linkTitle", "link_title"));
    linkURL = new QLineEdit;
    linkURL->setObjectName(name(style, "linkURL", "link_url"));
    addField(style, page.column, page.form, tr("Title"), linkTitle);
    addField(style, page.column, page.form, tr("URL"), linkURL);
    page.column->addStretch(1);
    return page.widget;
}

QWidget *ComposerPages::listPage()
{
    Page page = newPage(style);
    listTitle = new QLineEdit;
    listTitle->setObjectName(name(style, "listTitle", "list_title"));
    listItems = new ListItemsEditor;
    listItems->setObjectName(QStringLiteral("listItems"));
    addField(style, page.column, page.form, tr("Title"), listTitle);
    addField(style, page.column, page.form, tr("Items"), listItems, 1);
    return page.widget;
}

QWidget *ComposerPages::filePage()
{
    Page page = newPage(style);
    auto *zone = new QWidget;
    auto *grid = new QGridLayout(zone);
    grid->setContentsMargins(0, 0, 0, 0);
    fileIcon = new QLabel;
    fileIcon->setAlignment(Qt::AlignCenter);
    fileIcon->setMinimumSize(iconSize + 16, iconSize + 16);
    fileIcon->setAccessibleName(tr("Chosen file"));
    dragZone = new DragZoneView;
    dragZone->setObjectName(QStringLiteral("dragZone"));
    dragZone->setAllowsLinks(false);
    dragZone->setAllowsText(false);
    dragZone->setAccessibleName(tr("Drop a file here, or double-click to choose one"));
    dragZone->setToolTip(dragZone->accessibleName());
    grid->addWidget(fileIcon, 0, 0);
    grid->addWidget(dragZone, 0, 0);
    page.column->insertWidget(0, zone, 1);

    fileTitle = new QLineEdit;
    fileTitle->setObjectName(name(style, "fileTitle", "file_name"));
    // The panel names the file as it is; the send window sends under the name typed here.
    fileTitle->setReadOnly(style == Style::Panel);
    chooseFile = button(tr("Choose File…"), this);
    chooseFile->setObjectName(QStringLiteral("chooseFile"));
    if (style == Style::Panel) {
        fileTitle->setAccessibleName(tr("File name"));
        fileTitle->setPlaceholderText(tr("No file chosen"));
        fileTitle->setFocusPolicy(Qt::ClickFocus);
        auto *row = new QHBoxLayout;
        row->addWidget(fileTitle, 1);
        row->addWidget(chooseFile);
        page.column->addLayout(row);
    } else {
        addField(style, page.column, page.form, tr("File name"), fileTitle);
        auto *row = new QHBoxLayout;
        row->addWidget(chooseFile);
        row->addStretch(1);
        page.form->addRow(QString(), row);
    }
    return page.widget;
}

QWidget *ComposerPages::addressPage()
{
    Page page = newPage(style);
    addressTitle = new QLineEdit;
    addressTitle->setObjectName(name(style, "addressTitle", "address_name"));
    addressBody = new QPlainTextEdit;
    addressBody->setObjectName(name(style, "addressBody", "address_location"));
    addressBody->setTabChangesFocus(true);
    addField(style, page.column, page.form, tr("Name"), addressTitle);
    addField(style, page.column, page.form, tr("Address"), addressBody, 1);
    return page.widget;
}

QWidget *ComposerPages::screenPage()
{
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);

    noCaptureView = new QWidget;
    noCaptureView->setObjectName(QStringLiteral("noCaptureView"));
    auto *noCapture = new QVBoxLayout(noCaptureView);
    noCapture->setContentsMargins(0, 0, 0, 0);
    auto *prompt = new QLabel(tr("Capture the screen and send it as a picture."));
    prompt->setWordWrap(true);
    noCapture->addWidget(prompt);
    captureScreenButton = button(tr("Whole Screen"), this);
    captureWindowButton = button(tr("Window"), this);
    captureSelectionButton = button(tr("Area"), this);
    captureScreenButton->setAccessibleName(tr("Capture the whole screen"));
    captureWindowButton->setAccessibleName(tr("Capture a window"));
    captureSelectionButton->setAccessibleName(tr("Capture an area"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(captureScreenButton);
    buttons->addWidget(captureWindowButton);
    buttons->addWidget(captureSelectionButton);
    noCapture->addLayout(buttons);

    hasCaptureView = new QWidget;
    hasCaptureView->setObjectName(QStringLiteral("hasCaptureView"));
    auto *hasCapture = new QVBoxLayout(hasCaptureView);
    hasCapture->setContentsMargins(0, 0, 0, 0);
    auto *done = new QLabel(tr("Screen captured. Press Send to send it."));
    done->setWordWrap(true);
    hasCapture->addWidget(done);
    previewButton = button(tr("Preview"), this);
    previewButton->setAccessibleName(tr("Preview the capture"));
    discardButton = button(tr("Discard"), this);
    discardButton->setAccessibleName(tr("Discard the capture"));
    auto *actions = new QHBoxLayout;
    actions->addWidget(previewButton);
    actions->addWidget(discardButton);
    actions->addStretch(1);
    hasCapture->addLayout(actions);

    hideWhileCapturing =
        new QCheckBox(style == Style::Panel ? tr("Hide this panel") : tr("Hide this window"));
    hideWhileCapturing->setAccessibleName(hideWhileCapturing->text());
    column->addWidget(noCaptureView);
    column->addWidget(hasCaptureView);
    column->addWidget(hideWhileCapturing);
    column->addStretch(1);
    return widget;
}

QList<QWidget *> ComposerPages::focusChain() const
{
    QList<QWidget *> chain{noteTitle, noteBody, linkTitle, linkURL, listTitle};
    for (QWidget *row : listItems->rows())
        chain << row;
    if (style == Style::Panel)
        chain << chooseFile;
    else
        chain << fileTitle << chooseFile;
    chain << addressTitle << addressBody << captureScreenButton << captureWindowButton
          << captureSelectionButton << previewButton << discardButton << hideWhileCapturing;
    return chain;
}

void ComposerPages::chainFocus(const QList<QWidget *> &widgets)
{
    for (int i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets.at(i - 1), widgets.at(i));
}

ComposerFields ComposerPages::fields() const
{
    ComposerFields f;
    f.noteTitle = noteTitle->text();
    f.noteBody = noteBody->toPlainText();
    f.linkTitle = linkTitle->text();
    f.linkUrl = linkURL->text();
    f.listTitle = listTitle->text();
    f.listItems = listItems->listItems();
    f.addressName = addressTitle->text();
    f.address = addressBody->toPlainText();
    f.fileName = fileTitle->text();
    return f;
}

void ComposerPages::clearFields()
{
    for (QLineEdit *line : {noteTitle, linkTitle, linkURL, listTitle, addressTitle, fileTitle})
        line->clear();
    noteBody->clear();
    addressBody->clear();
    listItems->reset();
}

void ComposerPages::showFileIcon(const QIcon &icon)
{
    hasFile = !icon.isNull();
    if (hasFile)
        fileIcon->setPixmap(icon.pixmap(iconSize, iconSize));
    else
        updateEmptyZone();
}

void ComposerPages::updateEmptyZone()
{
    // The empty zone is drawn like a template image, in the text colour of the palette.
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    fileIcon->setPixmap(
        ComposerIcons::icon(QStringLiteral("dragzone"), color).pixmap(iconSize, iconSize));
}

void ComposerPages::showCapture(bool hasCapture)
{
    hasCaptureView->setVisible(hasCapture);
    noCaptureView->setVisible(!hasCapture);
}

void ComposerPages::changeEvent(QEvent *event)
{
    QStackedWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !hasFile)
        updateEmptyZone();
}

#include "moc_ComposerPages.cpp"
