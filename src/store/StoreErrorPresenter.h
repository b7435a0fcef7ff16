#pragma once

#include "StoreError.h"

// Shows store errors to the user; the application installs one that opens an alert.
class StoreErrorPresenter
{
public:
    virtual ~StoreErrorPresenter() = default;
    virtual void presentError(const StoreError &error) = 0;
};
