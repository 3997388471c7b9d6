// The commands the program waits on run in a process group apart from the program's own, one
// group for the shell runner's commands and the numbered scripts alike, so that a signal to the
// program's group (Ctrl+C in its terminal) reaches the program alone.
#include "platform/core/commandgroup.h"
#include "platform/core/scriptrunner.h"
#include "platform/core/shellrunner.h"
#include "support/mactree.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The process group of the shell that runs this (the fifth field of its stat; its name, the
// second, holds no blank here).
constexpr char printOwnGroup[] = "cut -d ' ' -f 5 /proc/$$/stat";

} // namespace

TEST(CommandGroup, TheShellRunnersCommandsAndTheScriptsRunInOneGroupApartFromTheProgram)
{
    QTemporaryDir scripts;
    ASSERT_TRUE(scripts.isValid());
    const QString script = scripts.filePath(QStringLiteral("1"));
    testsupport::writeFile(script, QByteArray("#!/bin/sh\n") + printOwnGroup + '\n');
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);

    const pid_t group = platform::commandGroup();
    ASSERT_GT(group, 0);
    EXPECT_NE(group, ::getpgrp());
    EXPECT_EQ(platform::runShell(QString::fromLatin1(printOwnGroup)).trimmed(), QString::number(group));
    EXPECT_EQ(platform::runNumberedScript(scripts.path(), 1, {}), QString::number(group));

    // Ended (a command past its time), the group comes back anew for the next command.
    platform::endCommandGroup();
    const pid_t next = platform::commandGroup();
    EXPECT_NE(next, group);
    EXPECT_EQ(platform::runNumberedScript(scripts.path(), 1, {}), QString::number(next));
}
