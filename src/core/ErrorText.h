#pragma once

#include "Alert.h"

struct ServiceError;

// Human words for failures shown to the user: never an enum name or a bare number.
namespace ErrorText {
// What the user can do about a transport failure, for an alert's informative text.
QString recoverySuggestion(const ServiceError &error);
// The alert presenting a transport failure: its description, then the suggestion.
Alert alertFor(const ServiceError &error);
// The service's own message as alerts show it: with a capital first letter.
QString capitalised(QString message);
} // namespace ErrorText
