#pragma once

#include "CommandLine.h"

class AppDelegate;

// Carries out what a start of `lumrik` asked for, in the running instance.
class CommandDispatcher
{
public:
    // Returns what the starting process prints (empty for most commands).
    static QString dispatch(const CommandLine &command, AppDelegate &delegate);
};
