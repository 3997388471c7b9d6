#pragma once

#include <QString>
#include <QVariantList>

// Every action on the Dock, iCal as a running program, the process list, the login items and
// every copy that may need an administrator password runs a numbered script of the running
// program's bundle through one of these wrappers. A value of type int becomes an integer
// parameter; any other value a text parameter. The copy scripts with a result (178, 179, 180;
// the switcher's 174) return the empty text on success only: a script that did not run to a good
// end gives a non-empty text. The other wrappers give the empty text for a script that did not run.

void sQuitTheDock(const QVariantList &values = {});
QString sReturnNumberOfProcesses(const QVariantList &values = {});
QString sReturnNameOfProcess_Number(const QVariantList &values = {});
QString sGetLoginNumber(const QVariantList &values = {});
QString sGetNumberOfLoginItems(const QVariantList &values = {});
QString sGetListOfLoginItems(const QVariantList &values = {});
void sDeleteLoginItem_Number_(const QVariantList &values = {});
void sAddToLoginItems(const QVariantList &values = {});
void sLaunchDontHideiCal(const QVariantList &values = {});
void sBringSelfToFront(const QVariantList &values = {});
QString sCopyWithoutNeedingPasswordRestore(const QVariantList &values = {});
QString sCopyAndAskForPasswordRestore(const QVariantList &values = {});
QString sCopyAndAskForPassword(const QVariantList &values = {});
void sCopyWithoutNeedingPassword(const QVariantList &values = {});

// Which script number each wrapper runs. The settings application and the icon switcher each
// have their own table (the switcher numbers three of them differently); 0 means the program
// has no such script.
struct ScriptNumbers {
    int quitTheDock;
    int returnNumberOfProcesses;
    int returnNameOfProcess;
    int getLoginNumber;
    int getNumberOfLoginItems;
    int getListOfLoginItems;
    int deleteLoginItem;
    int addToLoginItems;
    int launchDontHideiCal;
    int bringSelfToFront;
    int copyWithoutNeedingPasswordRestore;
    int copyAndAskForPasswordRestore;
    int copyAndAskForPassword;
    int copyWithoutNeedingPassword;
};

// The settings application's and the switcher's tables.
extern const ScriptNumbers settingsAppScriptNumbers;
extern const ScriptNumbers switcherScriptNumbers;

// The running program's table: the settings application's unless the program chose another
// (the switcher does, first thing in main).
const ScriptNumbers &scriptNumbers();
void useScriptNumbers(const ScriptNumbers &numbers);
