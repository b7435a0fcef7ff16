#pragma once

class QMessageBox;

namespace PlainMessageBox {

// Shows every text of the box as it is, never as markup: alerts carry the service's messages.
// QMessageBox::setTextFormat() leaves the informative label alone, so every label is set; call
// it after the texts are set.
void makePlain(QMessageBox *box);

} // namespace PlainMessageBox
