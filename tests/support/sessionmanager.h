#pragma once

#include <QString>

// A session manager of the test's own (the X session management protocol, through libSM), as a
// desktop runs one: a program started with its address in SESSION_MANAGER registers with it, is
// asked to save its state at a checkpoint or a logout, and is told when the session ends. It listens
// only on an abstract local socket (no file, no network port) and waits for nothing longer than
// `patientMs`; the test drives it, and nothing happens between its calls.
namespace testsupport {

class SessionManager {
public:
    // The restart style hint that asks the session manager never to start the program again.
    static constexpr int RestartNever = 3;

    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    // Whether it listens; why not, for the test's skip message.
    bool listening() const { return !m_address.isEmpty(); }
    QString problem() const { return m_problem; }
    // The value of SESSION_MANAGER for the program.
    QString address() const { return m_address; }

    // Waits until a program has registered; false when none did.
    bool waitForClient();
    // Asks the program to save its state (a checkpoint: no shutdown, no interaction) and waits
    // for it to be done. Returns the restart style hint it set (0 restart it if it runs, 1 anyway,
    // 2 at once, RestartNever); -1 when it set none.
    int saveYourself();
    // Ends the session for the program (Die); it is expected to end.
    void die();

    struct Client;

private:
    // Handles the messages of the listening socket and the program's connection until the
    // condition holds; false when it did not within `patientMs`.
    bool serveUntil(bool (*condition)(const Client &));

    QString m_address;
    QString m_problem;
    int m_listenerCount = 0;
    void *m_listeners = nullptr; // IceListenObj *
    Client *m_client = nullptr;
};

} // namespace testsupport
