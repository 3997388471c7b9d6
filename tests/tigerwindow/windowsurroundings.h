#pragma once

#include "../update/loopbackserver.h"
#include "platform/core/bundle.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"

// What a test of the 10.4 window and its settings sets up around the window while it lives: the
// built bundle's pictures and scripts, update checks sent to a server of the test's own (which
// answers 404 unless told otherwise) and application flags of its own.
class WindowSurroundings {
public:
    WindowSurroundings()
    {
        platform::setContentsFolderOverride(QStringLiteral(TARNIVEL_APP_DIR "/Contents"));
        MacPADVersionCheckSocket::setBundleValues(server.host(), QStringLiteral("1.9.3"));
        server.answer(404, "no such file");
        installAppFlags(&flags);
    }
    ~WindowSurroundings()
    {
        installAppFlags(nullptr);
        MacPADVersionCheckSocket::setBundleValues(QString(), QString());
        platform::setContentsFolderOverride(QString());
    }

    updatetest::LoopbackServer server;
    AppFlags flags;
};
