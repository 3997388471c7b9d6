/*
 * Runs a one-client X session manager over libSM and libICE. A single Client record is handed to
 * libSM as the callback data, so every callback writes into the same state that serveUntil and the
 * public calls read. The constructor swaps in quiet error handlers, initializes libSM and listens
 * only on the abstract local socket. serveUntil polls the listeners and the one accepted
 * connection, accepting the first connection and then processing its messages. A test calls
 * waitForClient first, because saveYourself and die act only on a client that has registered.
 */
#include "sessionmanager.h"

#include "xserver.h"

#include <QDeadlineTimer>
#include <QList>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>
#include <cstring>

#include <poll.h>

// The transport library's switch for a kind of listener, which libICE exports and which session
// managers use so as not to listen on the network. Without the TCP and the file-based Unix
// listeners only the abstract local socket is left: no port, and nothing in /tmp.
extern "C" int _IceTransNoListen(const char *protocol);

namespace testsupport {

// State that libSM's callbacks fill in for the single accepted program.
struct SessionManager::Client {
    IceConn ice = nullptr;
    SmsConn sms = nullptr;
    bool registered = false;
    bool saveDone = false;
    bool closed = false;
    // Stays -1 until a SetProperties message carries SmRestartStyleHint with at least one byte.
    int restartHint = -1;
};

namespace {

// Only the test's own program can reach the abstract socket.
Bool anyLocalHost(char *) { return True; }

// libICE's defaults end the process on a connection's failure; here the program simply went.
void quietIOError(IceConn) {}
void quietError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
void quietSmsError(SmsConn, Bool, int, unsigned long, int, int, SmPointer) {}

// `data` is the m_client pointer given to SmsInitialize, which newClient passes back to every
// callback.
SessionManager::Client &clientOf(SmPointer data) { return *static_cast<SessionManager::Client *>(data); }

// The previous id is freed and ignored, so each registration gets a freshly generated id; that id
// is freed only after SmsRegisterClientReply has sent it.
Status registerClient(SmsConn sms, SmPointer data, char *previousId)
{
    std::free(previousId);
    char *id = SmsGenerateClientID(sms);
    SmsRegisterClientReply(sms, id);
    std::free(id);
    clientOf(data).registered = true;
    return 1;
}

// Interaction is granted at once, so a program that asks for it is never left waiting.
void interactRequest(SmsConn sms, SmPointer, int) { SmsInteract(sms); }
void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Phase 2 is granted at once, so a program waiting for it still reaches SaveYourselfDone.
void saveYourselfPhase2Request(SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }
void saveYourselfDone(SmsConn, SmPointer data, Bool) { clientOf(data).saveDone = true; }

// Setting closed stops serveUntil from waiting any longer on a program that has left.
void closeConnection(SmsConn, SmPointer data, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    clientOf(data).closed = true;
}

// Frees each property and the array. Example: a hint whose first value byte is 3 sets restartHint
// to 3, which is RestartNever; other properties are dropped.
void setProperties(SmsConn, SmPointer data, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i) {
        const SmProp *property = properties[i];
        if (std::strcmp(property->name, SmRestartStyleHint) == 0 && property->num_vals > 0
            && property->vals[0].length > 0)
            clientOf(data).restartHint = *static_cast<const unsigned char *>(property->vals[0].value);
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }

// Runs when a connection opens the SM protocol; every callback is bound to the same Client.
Status newClient(SmsConn sms, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    clientOf(data).sms = sms;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {interactRequest, data};
    callbacks->interact_done = {interactDone, data};
    callbacks->save_yourself_request = {saveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {setProperties, data};
    callbacks->delete_properties = {deleteProperties, data};
    callbacks->get_properties = {getProperties, data};
    return 1;
}

// These hold what was installed before the latest constructor, so the destructor can restore it.
IceIOErrorHandler ioErrorBefore = nullptr;
IceErrorHandler errorBefore = nullptr;
SmsErrorHandler smsErrorBefore = nullptr;

} // namespace

SessionManager::SessionManager()
    : m_client(new Client)
{
    ioErrorBefore = IceSetIOErrorHandler(quietIOError);
    errorBefore = IceSetErrorHandler(quietError);
    smsErrorBefore = SmsSetErrorHandler(quietSmsError);
    char error[256] = {};
    // On failure m_address stays empty, so listening() is false and problem() says why.
    if (!SmsInitialize("tarnivel-tests", "1.0", newClient, m_client, anyLocalHost, sizeof error, error)) {
        m_problem = QStringLiteral("libSM: ") + QString::fromLocal8Bit(error);
        return;
    }
    // This must come before IceListenForConnections, which otherwise also opens TCP and file-based
    // Unix listeners.
    _IceTransNoListen("tcp");
    _IceTransNoListen("unix");
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&m_listenerCount, &listeners, sizeof error, error)) {
        m_problem = QStringLiteral("libICE: ") + QString::fromLocal8Bit(error);
        return;
    }
    m_listeners = listeners;
    // Accepts a connection that brings no authentication data from any host; only the abstract
    // local socket is listening.
    for (int i = 0; i < m_listenerCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyLocalHost);
    // The composed ids form the value a program needs in SESSION_MANAGER.
    char *ids = IceComposeNetworkIdList(m_listenerCount, listeners);
    m_address = QString::fromLocal8Bit(ids);
    std::free(ids);
}

SessionManager::~SessionManager()
{
    if (m_client->ice) {
        // Turning off shutdown negotiation makes the close happen at once instead of waiting for
        // the program's answer.
        IceSetShutdownNegotiation(m_client->ice, False);
        IceCloseConnection(m_client->ice);
    }
    if (m_listeners)
        IceFreeListenObjs(m_listenerCount, static_cast<IceListenObj *>(m_listeners));
    IceSetIOErrorHandler(ioErrorBefore);
    IceSetErrorHandler(errorBefore);
    SmsSetErrorHandler(smsErrorBefore);
    delete m_client;
}

// Each round waits up to 100 ms. A readable client connection gets its messages processed;
// otherwise the first pending connection is accepted. After one connection is accepted, no further
// connection is ever accepted.
bool SessionManager::serveUntil(bool (*condition)(const Client &))
{
    auto *listeners = static_cast<IceListenObj *>(m_listeners);
    const QDeadlineTimer deadline(patientMs);
    while (!condition(*m_client)) {
        if (deadline.hasExpired() || m_client->closed)
            return condition(*m_client);
        QList<pollfd> watched;
        for (int i = 0; i < m_listenerCount; ++i)
            watched << pollfd{IceGetListenConnectionNumber(listeners[i]), POLLIN, 0};
        IceConn const connected = m_client->ice;
        if (connected)
            watched << pollfd{IceConnectionNumber(connected), POLLIN, 0};
        // A timeout or an interrupted poll just loops back to check the deadline.
        if (::poll(watched.data(), nfds_t(watched.size()), 100) <= 0)
            continue;
        // The client's descriptor was appended last, so watched.last() is that descriptor only
        // when a connection exists.
        if (connected && watched.last().revents) {
            if (IceProcessMessages(connected, nullptr, nullptr) != IceProcessMessagesSuccess)
                m_client->closed = true;
            continue;
        }
        for (int i = 0; i < m_listenerCount && !m_client->ice; ++i) {
            if (!(watched[i].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn const accepted = IceAcceptConnection(listeners[i], &status);
            if (accepted && status == IceAcceptSuccess)
                m_client->ice = accepted;
        }
    }
    return true;
}

bool SessionManager::waitForClient()
{
    return serveUntil([](const Client &client) { return client.registered; });
}

int SessionManager::saveYourself()
{
    if (!m_client->registered)
        return -1;
    // Resets saveDone so that a Done from an earlier checkpoint cannot satisfy this wait. On
    // timeout, whatever hint the program has set so far is still returned.
    m_client->saveDone = false;
    SmsSaveYourself(m_client->sms, SmSaveLocal, False, SmInteractStyleNone, False);
    serveUntil([](const Client &client) { return client.saveDone; });
    return m_client->restartHint;
}

void SessionManager::die()
{
    // sms is set only once a connection has been made, so the Die message goes only to a live,
    // registered program.
    if (m_client->registered && !m_client->closed)
        SmsDie(m_client->sms);
}

} // namespace testsupport
