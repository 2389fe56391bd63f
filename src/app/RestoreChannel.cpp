#include "app/RestoreChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace dorvex {

namespace {

// The longest message read from a client; anything longer is not ours.
constexpr int MessageLimit = 64;
constexpr int ClientWaitMs = 1000;

bool fillAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return true;
}

// Reads what the client sends until it closes its end, a bounded time and length.
QByteArray readMessage(int client)
{
    QByteArray message;
    char buffer[MessageLimit];
    pollfd waiting{client, POLLIN, 0};
    while (message.size() <= MessageLimit && ::poll(&waiting, 1, ClientWaitMs) > 0) {
        const ssize_t read = ::read(client, buffer, sizeof(buffer));
        if (read <= 0)
            break;
        message.append(buffer, static_cast<qsizetype>(read));
    }
    return message;
}

} // namespace

QString restoreChannelPath(const QString& programFolder)
{
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(programFolder).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir::temp().filePath(QStringLiteral("dorvex-desktop-") + QString::fromLatin1(digest.left(16)));
}

RestoreChannel::RestoreChannel(QObject* parent) : QObject(parent) {}

RestoreChannel::~RestoreChannel()
{
    close();
}

bool RestoreChannel::listen(const QString& path)
{
    close();
    sockaddr_un address;
    if (!fillAddress(path, address))
        return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    ::unlink(address.sun_path);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(socket, 4) != 0) {
        ::close(socket);
        return false;
    }
    socket_ = socket;
    path_ = path;
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RestoreChannel::acceptClient);
    return true;
}

void RestoreChannel::close()
{
    if (socket_ < 0)
        return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(socket_);
    socket_ = -1;
    QFile::remove(path_);
    path_.clear();
}

void RestoreChannel::acceptClient()
{
    const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    const QByteArray message = readMessage(client);
    ::close(client);
    if (message.trimmed() == RestoreMessage)
        emit restoreRequested();
}

bool sendRestoreMessage(const QString& path, const QByteArray& message)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    bool sent = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                ::write(socket, message.constData(), static_cast<size_t>(message.size())) == message.size();
    ::close(socket);
    return sent;
}

} // namespace dorvex
