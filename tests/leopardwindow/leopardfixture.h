#pragma once

#include "../update/loopbackserver.h"
#include "../update/requestcounter.h"
#include "platform/core/bundle.h"
#include "shell/macpadversionchecksocket.h"
#include "support/mactree.h"
#include "support/recordingui.h"

#include <gtest/gtest.h>

#include <optional>

// What the 10.5 window's settings tests stand on: a temporary home, the program's bundle for the
// pictures and texts, a recording Ui, and a loopback server that receives the update checks.
class LeopardWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setContentsFolderOverride(QStringLiteral(TARNIVEL_APP_DIR "/Contents"));
        MacPADVersionCheckSocket::setBundleValues(server.host(), QStringLiteral("1.9.3"));
        server.answer(404, "no such file");
    }
    void TearDown() override
    {
        MacPADVersionCheckSocket::setBundleValues(QString(), QString());
        platform::setContentsFolderOverride(QString());
    }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    updatetest::LoopbackServer server;
};
