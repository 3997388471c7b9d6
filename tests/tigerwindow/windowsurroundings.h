#pragma once

#include "../update/loopbackserver.h"
#include "platform/core/bundle.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "support/overrides.h"

// What a test of the 10.4 window and its settings sets up around the window while it lives: the
// built bundle's pictures and scripts, update checks sent to a server of the test's own (which
// answers 404 unless told otherwise) and application flags of its own.
class WindowSurroundings {
public:
    WindowSurroundings()
    {
        server.answer(404, "no such file");
        installAppFlags(&flags);
    }
    ~WindowSurroundings() { installAppFlags(nullptr); }

    updatetest::LoopbackServer server;
    AppFlags flags;

private:
    testsupport::ContentsFolderOverride m_contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    testsupport::BundleValuesOverride m_bundleValues{server.host(), QStringLiteral("1.9.3")};
};
