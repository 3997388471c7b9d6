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
    return platform::runNumberedScript(platform::scriptsFolder(), number, values);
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
QString sCopyWithoutNeedingPasswordRestore(const QVariantList &v) { return run(scriptNumbers().copyWithoutNeedingPasswordRestore, v); }
QString sCopyAndAskForPasswordRestore(const QVariantList &v) { return run(scriptNumbers().copyAndAskForPasswordRestore, v); }
QString sCopyAndAskForPassword(const QVariantList &v) { return run(scriptNumbers().copyAndAskForPassword, v); }
void sCopyWithoutNeedingPassword(const QVariantList &v) { run(scriptNumbers().copyWithoutNeedingPassword, v); }
