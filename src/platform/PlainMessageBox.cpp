#include "PlainMessageBox.h"

#include <QLabel>
#include <QMessageBox>

namespace PlainMessageBox {

void makePlain(QMessageBox *box)
{
    box->setTextFormat(Qt::PlainText);
    for (QLabel *label : box->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

} // namespace PlainMessageBox
