#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The lines Qt writes to standard error (its warnings and the like, from any thread) while the
// object lives, caught instead of written, so a test can show that the output holds none of Qt's.
namespace testsupport {

class QtMessages {
public:
    QtMessages()
    {
        const QMutexLocker lock(&s_mutex);
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(record);
    }
    ~QtMessages()
    {
        qInstallMessageHandler(m_previous);
        const QMutexLocker lock(&s_mutex);
        s_lines = nullptr;
    }
    QtMessages(const QtMessages &) = delete;
    QtMessages &operator=(const QtMessages &) = delete;

    QStringList lines() const
    {
        const QMutexLocker lock(&s_mutex);
        return m_lines;
    }

private:
    static void record(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        const QMutexLocker lock(&s_mutex);
        if (s_lines)
            *s_lines << message;
    }
    static inline QMutex s_mutex;
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testsupport
