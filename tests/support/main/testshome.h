#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

// Every test program runs with a home of its own in the build folder, whoever runs it and however
// (CTest, CTest listing the cases at build time, by hand), and hands it on to the programs it
// starts: what Qt and the libraries under it keep in a home (the file dialog's history in
// ~/.config/QtProject.conf, fontconfig's cache) lands there and never in the person's own.
//
// - HOME is <build>/tests/home; the tests that need a home of their own (a Mac tree) point HOME
//   elsewhere in turn.
// - XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME are unset, so that they follow whichever
//   home a test names, as they do in a session that sets none: a login item of a test's tree
//   stays in that tree, and nothing goes to the person's folders that the session may name.
// - XDG_CACHE_HOME is <build>/tests/home/.cache whatever home a test names, so that fontconfig
//   keeps one cache for all the test programs, built once and then read by every run. It writes
//   one of its own in a program whose clock a test sets back with faketime, which fakes the font
//   folders' dates too, so that the system's cache looks out of date.
// - XDG_RUNTIME_DIR, the runtime folder Qt looks for as an application object starts (and, where
//   none is named, makes as <temp>/runtime-<user> and leaves there), is <build>/tests/runtime,
//   mode 0700 as Qt wants it: nothing of the tests is left in /tmp, and no test meets the
//   session's own runtime folder.
inline void useTestsHome()
{
    const QByteArray home = TARNIVEL_BUILD_DIR "/tests/home";
    const QByteArray runtime = TARNIVEL_BUILD_DIR "/tests/runtime";
    ::mkdir(home.constData(), 0700);
    ::mkdir(runtime.constData(), 0700);
    qputenv("HOME", home);
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_STATE_HOME");
    qputenv("XDG_RUNTIME_DIR", runtime);
}
