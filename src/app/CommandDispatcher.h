#pragma once

#include "CommandLine.h"

class LumrikApplication;

// Carries out what a start of `lumrik` asked for, in the running instance.
class CommandDispatcher
{
public:
    // What the starting process prints, and its exit status.
    struct Result {
        QString output;
        int status = 0;
    };
    static Result dispatch(const CommandLine &command, LumrikApplication &delegate);
};
