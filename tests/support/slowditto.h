#pragma once

#include <QByteArray>
#include <QString>

// A bundle's copy tool `ditto` (Scripts/bin/ditto) slowed down, for the tests that end a program
// in the middle of its copy: each call first leaves a mark that a copy has begun, then waits, then
// copies with the real tool, which stays beside it.
namespace testsupport {

// Replaces the tool at `ditto` with the slow one, `seconds` a call; false when it could not.
bool slowDownDitto(const QString &ditto, const QByteArray &seconds = "0.5");
// The mark of a copy begun; a test removes it before each run.
QString copyBegunMark(const QString &ditto);

} // namespace testsupport
