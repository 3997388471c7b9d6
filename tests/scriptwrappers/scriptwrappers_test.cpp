// The script wrappers: which numbered script each runs in each program, and how its values
// reach the script. The scripts are stand-ins that record how they were called.
#include "scriptwrappers/scriptwrappers.h"
#include "support/mactree.h"
#include "support/overrides.h"

#include "platform/core/bundle.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A bundle whose scripts 168..181 each print, and log, their number, the parameter types and
// each argument in angle brackets.
class WrapperScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString scripts = contents.filePath(QStringLiteral("Resources/Scripts"));
        QDir().mkpath(scripts);
        for (int number = 168; number <= 181; ++number) {
            const QString path = scripts + QLatin1Char('/') + QString::number(number);
            testsupport::writeFile(path,
                                   "#!/bin/sh\n"
                                   "line=\"${0##*/} [$TARNIVEL_SCRIPT_PARAMETER_TYPES]\"\n"
                                   "for argument in \"$@\"; do line=\"$line <$argument>\"; done\n"
                                   "printf '%s\\n' \"$line\" >> '" + log().toUtf8() + "'\n"
                                   "printf '%s\\n' \"$line\"\n");
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    QString log() const { return contents.filePath(QStringLiteral("calls.log")); }
    QStringList calls() const
    {
        QStringList lines = QString::fromUtf8(testsupport::readFile(log())).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }

    QTemporaryDir contents;
    testsupport::ContentsFolderOverride contentsFolder{contents.path()};
};

void callEveryWrapper()
{
    sQuitTheDock();
    sReturnNumberOfProcesses();
    sReturnNameOfProcess_Number();
    sGetLoginNumber();
    sGetNumberOfLoginItems();
    sGetListOfLoginItems();
    sDeleteLoginItem_Number_();
    sAddToLoginItems();
    sLaunchDontHideiCal();
    sBringSelfToFront();
    sCopyWithoutNeedingPasswordRestore();
    sCopyAndAskForPasswordRestore();
    sCopyAndAskForPassword();
    sCopyWithoutNeedingPassword();
}

} // namespace

TEST_F(WrapperScripts, AnIntegerIsAnIntegerParameterAndATextThatLooksLikeOneIsAText)
{
    EXPECT_EQ(sReturnNameOfProcess_Number({7}), QStringLiteral("170 [integer] <7>"));
    EXPECT_EQ(sGetLoginNumber({QStringLiteral("7")}), QStringLiteral("171 [text] <7>"));
    EXPECT_EQ(sCopyAndAskForPassword({7, QStringLiteral("7"), QStringLiteral("a b")}),
              QStringLiteral("180 [integer text text] <7> <7> <a b>"));
    // A wider integer type is not the 32-bit one: it goes as its text form.
    EXPECT_EQ(sGetLoginNumber({qint64(7)}), QStringLiteral("171 [text] <7>"));
    // No values: the script runs without any parameter.
    EXPECT_EQ(sGetNumberOfLoginItems(), QStringLiteral("172 []"));
}

TEST_F(WrapperScripts, NineCommandsReachTheCopyScriptAsNineTextsInOrder)
{
    QVariantList commands;
    QString expected = QStringLiteral("181 [text text text text text text text text text]");
    for (int i = 1; i <= 9; ++i) {
        const QString command = QStringLiteral("chmod 664 /Applications/iCal.app/Contents/Resources/file\\ %1.icns").arg(i);
        commands << command;
        expected += QStringLiteral(" <") + command + QLatin1Char('>');
    }
    sCopyWithoutNeedingPassword(commands);
    EXPECT_EQ(calls(), QStringList{expected});
}

TEST_F(WrapperScripts, EachProgramRunsItsOwnNumbers)
{
    callEveryWrapper();
    QStringList settingsApp;
    for (int number = 168; number <= 181; ++number)
        settingsApp << QString::number(number) + QStringLiteral(" []");
    EXPECT_EQ(calls(), settingsApp);

    QFile::remove(log());
    const testsupport::ScriptNumbersOverride switcherNumbers(switcherScriptNumbers);
    callEveryWrapper();
    // The switcher has six: the Dock, the process list, and under its own numbers the iCal
    // launch, the copy with a password and the copy without.
    EXPECT_EQ(calls(), (QStringList{"168 []", "169 []", "170 []", "175 []", "174 []", "173 []"}));
}

// A script that did not run to a good end: the copy wrappers with a result answer a non-empty
// text (the copy did not happen); every other wrapper keeps the empty text, which its callers
// read as no number and no name.
TEST_F(WrapperScripts, OnlyTheCopyResultTellsOfAScriptThatDidNotRun)
{
    const QString scripts = contents.filePath(QStringLiteral("Resources/Scripts"));
    auto setEvery = [&](const QByteArray &body, bool executable) {
        for (int number = 168; number <= 181; ++number) {
            const QString path = scripts + QLatin1Char('/') + QString::number(number);
            QFile::remove(path);
            if (body.isNull())
                continue;
            testsupport::writeFile(path, "#!/bin/sh\n" + body);
            QFile::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
            if (executable)
                mode |= QFileDevice::ExeOwner;
            QFile::setPermissions(path, mode);
        }
    };
    const struct {
        const char *what;
        QByteArray body; // null: missing
        bool executable;
        bool copied;
    } cases[] = {
        {"missing", QByteArray(), true, false},
        {"not executable", "exit 0\n", false, false},
        {"killed by a signal", "kill -KILL $$\n", true, false},
        {"a failure status without output", "exit 3\n", true, false},
        {"a text printed", "echo 'User canceled.'\n", true, false},
        {"silent success", "exit 0\n", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setEvery(c.body, c.executable);
        useScriptNumbers(settingsAppScriptNumbers);
        EXPECT_EQ(sCopyWithoutNeedingPasswordRestore().isEmpty(), c.copied);
        EXPECT_EQ(sCopyAndAskForPasswordRestore().isEmpty(), c.copied);
        EXPECT_EQ(sCopyAndAskForPassword().isEmpty(), c.copied);
        useScriptNumbers(switcherScriptNumbers);
        EXPECT_EQ(sCopyAndAskForPassword().isEmpty(), c.copied);
        useScriptNumbers(settingsAppScriptNumbers);
        if (QByteArray(c.what) != "a text printed") {
            EXPECT_EQ(sGetListOfLoginItems(), QString());
            EXPECT_EQ(sReturnNumberOfProcesses(), QString());
            EXPECT_EQ(sGetLoginNumber({1}), QString());
        }
    }
}
