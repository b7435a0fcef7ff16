#pragma once

#include <QString>
#include <functional>

// A modal alert of critical style raised by a transfer window.
struct TransferAlert {
    QString messageText;
    QString informativeText;
    bool hasInformativeText = false;
};

// Shows a transfer window's alerts; tests install one that records them.
using TransferAlertPresenter = std::function<void(const TransferAlert &)>;
