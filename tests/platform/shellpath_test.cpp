/*
 * Checks that shellPath quotes a path so that a shell command built from it sees exactly that path
 * as one word. Plain paths come back unchanged and blanks become backslash-blank, and hostile
 * names are run through a real shell via runShell.
 */
#include "platform/core/shellpath.h"
#include "platform/core/shellrunner.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::shellPath;

TEST(ShellPath, BlanksKeepTheBackslashBlankForm)
{
    EXPECT_EQ(shellPath(QStringLiteral("/Applications/iCal.app/Contents/Resources/App.icns")),
              QStringLiteral("/Applications/iCal.app/Contents/Resources/App.icns"));
    // The example's three blanks each become backslash-blank.
    EXPECT_EQ(shellPath(QStringLiteral("/Users/me/Tarnivel Icon Switcher.app")),
              QStringLiteral("/Users/me/Tarnivel\\ Icon\\ Switcher.app"));
}

// Every hostile name reaches the command as itself, as one word, and nothing in it runs.
TEST(ShellPath, HostileNamesSurviveTheShellAsOneWord)
{
    QTemporaryDir dir;
    const QStringList names = {
        QStringLiteral("plain"), QStringLiteral("with blank"), QStringLiteral("it's"),
        QStringLiteral("say \"hi\""), QStringLiteral("$(touch pwned)"), QStringLiteral("`touch pwned`"),
        QStringLiteral("a;touch pwned"), QStringLiteral("a&&touch pwned"), QStringLiteral("a|touch pwned"),
        QStringLiteral("star*"), QStringLiteral("~tilde"), QStringLiteral("line\nbreak"),
        QStringLiteral("back\\slash"), QStringLiteral("$HOME"), QStringLiteral("Ünïcode"),
        QStringLiteral("-dash"), QStringLiteral("a#hash"), QStringLiteral("(paren)"), QStringLiteral("<in>out"),
    };
    for (const QString &name : names) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        // The command first changes into the folder, so a name that ran `touch pwned` would leave
        // the file where the check below looks. printf echoes the path back, and set -- counts how
        // many words the shell split it into.
        const QString output = platform::runShell(
            QStringLiteral("cd ") + shellPath(dir.path()) + QStringLiteral(" && printf '%s|' ") + shellPath(path)
            + QStringLiteral("; set -- ") + shellPath(path) + QStringLiteral("; printf '#%s' \"$#\""));
        // Output equal to the path followed by "|#1" shows the path was neither altered nor split.
        EXPECT_EQ(output, path + QStringLiteral("|#1")) << name.toStdString();
        EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("pwned"))) << name.toStdString();
    }
}
