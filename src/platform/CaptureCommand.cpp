#include "CaptureCommand.h"

#include <QProcess>

CaptureCommand CaptureCommand::fromSetting(const QString &commandLine, const QString &outputPath)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return {};
    CaptureCommand command;
    command.program = words.takeFirst();
    for (QString &word : words)
        word.replace(QLatin1String("%f"), outputPath);
    command.arguments = words;
    return command;
}

CaptureCommand CaptureCommand::commonTool(CaptureMode mode, const QString &outputPath,
                                          const FindExecutable &find)
{
    CaptureCommand command;
    if (QString path = find(QStringLiteral("gnome-screenshot")); !path.isEmpty()) {
        command.program = path;
        if (mode == CaptureMode::Window)
            command.arguments << QStringLiteral("-w");
        else if (mode == CaptureMode::Area)
            command.arguments << QStringLiteral("-a");
        command.arguments << QStringLiteral("-f") << outputPath;
    } else if (path = find(QStringLiteral("spectacle")); !path.isEmpty()) {
        command.program = path;
        const QString modeFlag = mode == CaptureMode::Screen   ? QStringLiteral("-f")
                                 : mode == CaptureMode::Window ? QStringLiteral("-a")
                                                               : QStringLiteral("-r");
        command.arguments << QStringLiteral("-b") << QStringLiteral("-n") << modeFlag
                          << QStringLiteral("-o") << outputPath;
    } else if (path = find(QStringLiteral("grim")); !path.isEmpty()) {
        const QString slurp = find(QStringLiteral("slurp"));
        command.program = path;
        // grim cannot pick a window by itself; the user draws the window's area with slurp.
        if (mode != CaptureMode::Screen && !slurp.isEmpty()) {
            command.regionProgram = slurp;
            command.arguments << QStringLiteral("-g") << QStringLiteral("%g");
        }
        command.arguments << outputPath;
    } else if (path = find(QStringLiteral("scrot")); !path.isEmpty()) {
        command.program = path;
        if (mode != CaptureMode::Screen)
            command.arguments << QStringLiteral("-s");
        command.arguments << QStringLiteral("-o") << outputPath;
    }
    return command;
}
