#pragma once

#include "CommandLine.h"

class AppDelegate;

// Carries out what a start of `lumrik` asked for, in the running instance.
class CommandDispatcher
{
public:
    static void dispatch(const CommandLine &command, AppDelegate &delegate);
};
