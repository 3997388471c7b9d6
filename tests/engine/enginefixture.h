#pragma once

#include "support/mactree.h"
#include "support/recordingui.h"
#include "tiger/engine/enginescripts.h"

#include <QStringList>
#include <gtest/gtest.h>

// Scripts that record each call into one event list (shared with the Ui's alerts and messages, so
// tests see the whole order) and answer as the test sets them.
struct RecordedScripts {
    explicit RecordedScripts(QStringList &events) : events(events) {}

    QStringList &events;
    QList<QStringList> copiesWithoutPassword;
    QList<QStringList> copiesWithPassword;
    QString passwordAnswer;            // the password copy's result; empty: done
    QStringList processes;             // what the process scripts report
    QStringList countAnswers;          // when set, the count script answers these in turn (then the last)
    int countCalls = 0;
    QList<int> namePositions;

    tiger::EngineScripts scripts();
};

// A Mac tree with iCal's bundle, an icon folder of fake icons, a recording Ui and recorded scripts.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();

    QString icon(const QString &name) const { return iconFolder + QLatin1Char('/') + name; }
    // The events of the Ui and the scripts, in order.
    const QStringList &events() const { return ui.events; }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    RecordedScripts recorded{ui.events};
    QString iCal;
    QString resources;
    QString iconFolder;
};
