#pragma once

#include <QString>
#include <QtGlobal>

// What the command line asks for: the "printresult" command (its first argument compared
// ignoring case, at least two arguments after the program name) or the graphical program.
struct CommandLine {
    bool printResult = false;
    QString prefix;
    QString listFile;
};

// argv[0] is the program name.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The whole program: start-up, the command line or the graphical program. -1 when start-up
// fails, the command line's result (0 when it did its work), 0 when another instance runs,
// else the event loop's code.
int runProgram(int argc, char** argv);

// A message handler that discards everything; start-up keeps Qt's default handler.
void noMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& msg);
