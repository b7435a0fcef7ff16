#pragma once

#include "CaptureMode.h"

#include <QString>
#include <QStringList>
#include <functional>

// A capture program with its arguments, run directly (never through a shell). A region
// program (slurp) runs first when set; its output takes the place of the argument "%g".
struct CaptureCommand {
    using FindExecutable = std::function<QString(const QString &name)>;

    QString program;
    QStringList arguments;
    QString regionProgram;

    bool isValid() const { return !program.isEmpty(); }

    // The user's command line, split into words at spaces (double quotes group words); "%f" in any
    // argument becomes the output file. Empty when the line is empty.
    static CaptureCommand fromSetting(const QString &commandLine, const QString &outputPath);
    // The first common tool found: gnome-screenshot, spectacle, grim with slurp, scrot, each
    // with its own arguments for the mode. Invalid when none is installed.
    static CaptureCommand commonTool(CaptureMode mode, const QString &outputPath,
                                     const FindExecutable &find);
};
