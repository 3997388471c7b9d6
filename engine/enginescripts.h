#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tiger {

// The numbered scripts the icon engine runs, as calls. Both programs bind them to their own script
// wrappers (each program links its own number table, so the same member runs script 181 in the
// settings application and 173 in the switcher); tests bind recording stand-ins or the scripts of
// a bundle folder. A member left empty is a script the program does not have (the switcher has no
// bring-to-front script) and is skipped.
struct EngineScripts {
    // The copy without a password: the command lines, one text parameter each; no result.
    std::function<void(const QStringList &commands)> copyWithoutNeedingPassword;
    // The copy that asks for an administrator password; the empty text means the copy happened.
    std::function<QString(const QStringList &commands)> copyAndAskForPassword;
    // The 10.5 restore's own copies, without and with a password; both have a result (empty: done).
    std::function<QString(const QStringList &commands)> copyWithoutNeedingPasswordRestore;
    std::function<QString(const QStringList &commands)> copyAndAskForPasswordRestore;
    std::function<void()> launchDontHideiCal;
    std::function<void()> quitTheDock;
    std::function<void()> bringSelfToFront;
    // The number of running processes as decimal text.
    std::function<QString()> returnNumberOfProcesses;
    // The name of the process at that position (from 1), passed as an integer parameter.
    std::function<QString(int position)> returnNameOfProcess;

    // The running program's script wrappers (scriptwrappers/scriptwrappers.h).
    static EngineScripts wrappers();
};

} // namespace tiger
