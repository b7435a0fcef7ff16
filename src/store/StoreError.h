#pragma once

#include <QString>

// An error of the local store as shown to the user.
struct StoreError {
    QString domain;
    int code = 0;
    QString description;
    QString failureReason; // may be empty
};
