#pragma once

#include "QuickSendForm.h"

// A panel that only records whether it is open.
struct FakePanel {
    // Follows the form's requests as the tray panel does: close when open, open when closed.
    void follow(QuickSendForm *form)
    {
        QObject::connect(form, &QuickSendForm::closeRequested, form, [this] {
            if (open)
                toggle();
        });
        QObject::connect(form, &QuickSendForm::reopenRequested, form, [this] {
            if (!open)
                toggle();
        });
    }
    void toggle()
    {
        open = !open;
        ++toggles;
    }
    bool open = true;
    int toggles = 0;
};
