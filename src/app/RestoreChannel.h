#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace dorvex {

// The message a client sends to bring the running desktop to the front.
inline const QByteArray RestoreMessage = QByteArrayLiteral("WM_USER+3");

// The local socket of the desktop of a program folder: a file in the temporary folder whose
// name comes from the program folder, so that two installations never meet. A QLocalSocket
// of that name can talk to it.
QString restoreChannelPath(const QString& programFolder);

// The desktop's end of the channel: listens on the socket and says restoreRequested() for
// every client that sends the message. Other texts are ignored.
class RestoreChannel : public QObject
{
    Q_OBJECT
public:
    explicit RestoreChannel(QObject* parent = nullptr);
    ~RestoreChannel() override;
    RestoreChannel(const RestoreChannel&) = delete;
    RestoreChannel& operator=(const RestoreChannel&) = delete;

    // Listens on the path, taking over a socket file left behind. False when it cannot; the
    // desktop works on without the channel then.
    bool listen(const QString& path);
    void close();

signals:
    void restoreRequested();

private:
    void acceptClient();

    int socket_ = -1;
    QString path_;
    QSocketNotifier* notifier_ = nullptr;
};

// Sends the message to the desktop listening on the path; false when none listens.
bool sendRestoreMessage(const QString& path, const QByteArray& message = RestoreMessage);

} // namespace dorvex
