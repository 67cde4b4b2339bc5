/*
 * Settles from the command line alone whether the dialog can start, before any QApplication
 * exists. answerWithoutDisplay lets qtoptions::scan take Qt's options out while a callback probes
 * each platform, then tests what remains for --help, --version and too few arguments, and only
 * then asks whether a platform was reached. A set exitCode means the text is already written and
 * the process should end; otherwise the Answer carries the names and the open connection needed
 * while Qt starts.
 */
#include "app/commandline.h"

#include "app/displaycheck.h"
#include "app/pendingcommand.h"
#include "app/qtoptions.h"
#include "settings.h"

#include <QtGlobal>

#include <cstdio>
#include <string>
#include <vector>

namespace commandline {
namespace {

std::string programName(const std::vector<std::string>& arguments)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "crashreporter" stays whole
    // while "/usr/bin/crashreporter" loses its directory.
    const std::string path = arguments.empty() || arguments[0].empty() ? "crashreporter" : arguments[0];
    return path.substr(path.rfind('/') + 1);
}

std::string usageLine(const std::string& program)
{
    return "usage: " + program
           + " PRODUCT VERSION OS UI-LANGUAGE DUMP-DIRECTORY DUMP-ID [DESCRIPTION [UPLOAD-ALLOWED]] [Qt options]\n";
}

std::string helpText(const std::string& program)
{
    // The same test decides in main whether the pending commands are run, so the help names them
    // only in builds that obey them.
    const bool keeps = pendingcommand::keepsReports(Settings::keepUnsentReports);
    return usageLine(program) + "       " + program + " --help | --version"
           + (keeps ? " | --send-pending | --discard-pending\n" : "\n")
           + "Shows the crash-report dialog for DUMP-DIRECTORY/DUMP-ID.dmp, uploads it on request,\n"
           + (keeps ? "and removes the dump when the dialog closes, unless an upload failed for a reason that\n"
                      "may pass: then the report is kept and sent later.\n"
                    : "and removes the dump when the dialog closes.\n")
           + "  --help     show this text\n"
             "  --version  show the version, the Qt it was built with, and the build's settings\n"
           + (keeps ? "  --send-pending     send the kept reports, oldest first; no display needed\n"
                      "  --discard-pending  remove the kept reports\n"
                    : "")
           + "Exit status: 0 the dialog was closed, 1 fewer than six arguments, 69 no display (the dump is kept)"
           + (keeps ? ";\nfor --send-pending and --discard-pending 0 none left, 75 some kept reports stay.\n" : ".\n");
}

std::string versionText()
{
    return std::string("crashreporter ") + CRASHREPORTER_VERSION + "\n" + Settings::versionLines;
}

// The dump as the dialog names it: an empty directory is the current one.
std::string dumpPath(const std::vector<std::string>& arguments)
{
    // Needs at least seven entries; the caller checks requiredArgumentCount first.
    const std::string& directory = arguments[5];
    return (directory.empty() ? std::string(".") : directory) + "/" + arguments[6] + ".dmp";
}

// Hands exitCode back so that a caller can write its text and choose its status in one expression.
int say(std::FILE* stream, const std::string& text, int exitCode)
{
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
    return exitCode;
}

Answer finished(int exitCode)
{
    Answer answer;
    answer.exitCode = exitCode;
    return answer;
}

}  // namespace

std::string Answer::noDisplayLine(const std::string& cause) const
{
    return program + ": no display (" + cause + "); the report is kept at " + dumpPath + "\n";
}

Answer answerWithoutDisplay(int argc, char* argv[])
{
    std::vector<std::string> argumentList;
    for (int i = 0; i < argc && argv[i]; ++i)
        argumentList.emplace_back(argv[i]);

    std::vector<std::string> unreachable;
    std::shared_ptr<void> heldDisplay;
    const qtoptions::Scan scan = qtoptions::scan(argumentList, qtoptions::platformEnvironment(QT_VERSION_MAJOR),
                                                 [&](const qtoptions::PlatformAttempt& attempt) {
                                                     // Each probe overwrites heldDisplay, and the scan
                                                     // stops at the first reachable platform, so what
                                                     // remains belongs to that platform. It is null when
                                                     // that check opened no connection to keep.
                                                     const DisplayCheck check = DisplayCheck::of(attempt);
                                                     if (!check.reachable)
                                                         unreachable.push_back(attempt.name + ": " + check.reason);
                                                     heldDisplay = check.connection;
                                                     return check.reachable;
                                                 });
    const std::vector<std::string>& arguments = scan.arguments;
    const std::string program = programName(argumentList);

    // Counted after Qt's options are gone, so "--help -platform offscreen" still leaves two
    // arguments and shows the help.
    if (arguments.size() == 2 && arguments[1] == "--help")
        return finished(say(stdout, helpText(program), 0));
    if (arguments.size() == 2 && arguments[1] == "--version")
        return finished(say(stdout, versionText(), 0));
    // Comes before the display result: a usage error exits with 1 even where no display exists,
    // and dumpPath below may index positions 5 and 6.
    if (arguments.size() < std::size_t(requiredArgumentCount))
        return finished(say(stderr, usageLine(program), exitUsage));
    Answer answer;
    answer.program = program;
    answer.dumpPath = dumpPath(arguments);
    for (const std::string& name : scan.platforms)
        answer.platforms += (answer.platforms.empty() ? "" : ";") + name;
    if (scan.platform.empty()) {
        std::string causes;
        for (const std::string& cause : unreachable)
            causes += (causes.empty() ? "" : "; ") + cause;
        // No cause was recorded because no probe ran: the scan skips empty names, as with an empty
        // -platform value.
        if (causes.empty())
            causes = "no platform plugin named";
        answer.exitCode = say(stderr, answer.noDisplayLine(causes), exitNoDisplay);
        return answer;
    }
    answer.heldDisplay = heldDisplay;
    return answer;
}

}  // namespace commandline
