#include "scriptwrappers.h"

#include "platform/core/bundle.h"
#include "platform/core/scriptrunner.h"

const ScriptNumbers settingsAppScriptNumbers = {168, 169, 170, 171, 172, 173, 174,
                                                175, 176, 177, 178, 179, 180, 181};
const ScriptNumbers switcherScriptNumbers = {168, 169, 170, 0, 0, 0, 0, 0, 175, 0, 0, 0, 174, 173};

namespace {
const ScriptNumbers *runningProgramNumbers = &settingsAppScriptNumbers;
} // namespace

const ScriptNumbers &scriptNumbers() { return *runningProgramNumbers; }

void useScriptNumbers(const ScriptNumbers &numbers) { runningProgramNumbers = &numbers; }

namespace {
// One algorithm for every wrapper; members differ only in the number and in whether the
// caller keeps the text.
QString run(int number, const QVariantList &values)
{
    if (number == 0)
        return {};
    return platform::runNumberedScript(platform::nativeScriptsFolder(), number, values);
}

// The copy scripts with a result: their callers read the empty text as "copied", so a script that
// did not run to a good end (missing, not executable, could not start, killed by a signal, a
// failure status) answers a text that says so, whatever it printed. The other wrappers keep the
// empty text for such a run: their callers read numbers and names from it, and an error text
// could hold the very name they search for.
QString copyResult(int number, const QVariantList &values)
{
    if (number == 0)
        return QStringLiteral("this program has no such copy script");
    const platform::ScriptRun script = platform::runNumberedScriptToEnd(platform::nativeScriptsFolder(), number, values);
    if (script.succeeded || !script.output.isEmpty())
        return script.output;
    return QStringLiteral("copy script %1 did not run to its end").arg(number);
}
} // namespace

void sQuitTheDock(const QVariantList &v) { run(scriptNumbers().quitTheDock, v); }
QString sReturnNumberOfProcesses(const QVariantList &v) { return run(scriptNumbers().returnNumberOfProcesses, v); }
QString sReturnNameOfProcess_Number(const QVariantList &v) { return run(scriptNumbers().returnNameOfProcess, v); }
QString sGetLoginNumber(const QVariantList &v) { return run(scriptNumbers().getLoginNumber, v); }
QString sGetNumberOfLoginItems(const QVariantList &v) { return run(scriptNumbers().getNumberOfLoginItems, v); }
QString sGetListOfLoginItems(const QVariantList &v) { return run(scriptNumbers().getListOfLoginItems, v); }
void sDeleteLoginItem_Number_(const QVariantList &v) { run(scriptNumbers().deleteLoginItem, v); }
void sAddToLoginItems(const QVariantList &v) { run(scriptNumbers().addToLoginItems, v); }
void sLaunchDontHideiCal(const QVariantList &v) { run(scriptNumbers().launchDontHideiCal, v); }
void sBringSelfToFront(const QVariantList &v) { run(scriptNumbers().bringSelfToFront, v); }
QString sCopyWithoutNeedingPasswordRestore(const QVariantList &v) { return copyResult(scriptNumbers().copyWithoutNeedingPasswordRestore, v); }
QString sCopyAndAskForPasswordRestore(const QVariantList &v) { return copyResult(scriptNumbers().copyAndAskForPasswordRestore, v); }
QString sCopyAndAskForPassword(const QVariantList &v) { return copyResult(scriptNumbers().copyAndAskForPassword, v); }
void sCopyWithoutNeedingPassword(const QVariantList &v) { run(scriptNumbers().copyWithoutNeedingPassword, v); }
