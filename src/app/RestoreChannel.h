#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace dorvex {

// The message a client sends to bring the running desktop to the front.
inline const QByteArray RestoreMessage = QByteArrayLiteral("WM_USER+3");

// The name of the restore channel of a program folder's desktop, made from the folder so that two
// installations never meet.
QString restoreChannelName(const QString& programFolder);

// The desktop's end of the channel: a local socket in Linux's abstract namespace, which has no
// file to go stale or to be removed by another program and is freed when its program ends, however
// it ends. Only one program holds a name at a time, so holding it is also what says that the
// desktop of the program folder runs. Says restoreRequested() for every client that sends the
// message and closes its end; other texts are ignored. Clients are read as their bytes come, so a
// slow or silent one never holds up the window; one silent for two seconds is dropped.
class RestoreChannel : public QObject
{
    Q_OBJECT
public:
    explicit RestoreChannel(QObject* parent = nullptr);
    ~RestoreChannel() override;
    RestoreChannel(const RestoreChannel&) = delete;
    RestoreChannel& operator=(const RestoreChannel&) = delete;

    enum class Claim {
        Listening,      // this program listens on the name
        AnotherDesktop, // another program holds it; it is left as it is
        Unavailable,    // no channel (no sockets here): the desktop works on without one
    };
    Claim listen(const QString& name);
    void close();
    bool isListening() const { return socket_ >= 0; }

signals:
    void restoreRequested();

private:
    void acceptClients();
    void clientDone(const QByteArray& message);

    int socket_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QObject* clients_ = nullptr; // parent of the connections being read
};

// Sends the message to the desktop listening on the name; false when none listens. Never waits
// for the desktop: a desktop that does not take the connection at once counts as none.
bool sendRestoreMessage(const QString& name, const QByteArray& message = RestoreMessage);

} // namespace dorvex
