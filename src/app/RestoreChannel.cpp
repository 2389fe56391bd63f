/*
 * Implements the restore channel over a Unix stream socket bound to an abstract name. listen()
 * binds and listens, and a notifier then drives acceptClients(), which takes every pending
 * connection without blocking and wraps each in a ClientConnection parented to clients_. Each
 * connection gathers bytes until the peer closes, then calls clientDone(), which compares the
 * trimmed text with RestoreMessage. close() removes the notifier, the pending connections and the
 * socket; listen() calls it first, so listening again replaces the previous channel.
 * sendRestoreMessage() is the client side: one non-blocking connect, one send, then close.
 */
#include "app/RestoreChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace dorvex {

namespace {

// The longest message read from a client; anything longer is not ours.
constexpr int MessageLimit = 64;
// The whole time a client gets from acceptance to closing its end; incoming bytes do not restart
// the timer.
constexpr int SilentClientMs = 2000;

// An abstract address: a zero byte, then the name, with no terminating zero.
bool fillAddress(const QString& name, sockaddr_un& address, socklen_t& length)
{
    const QByteArray encoded = name.toUtf8();
    // The leading zero byte takes one place of sun_path, so a name fits only up to
    // sizeof(sun_path) - 1 bytes; an empty name is refused.
    if (encoded.isEmpty() || encoded.size() + 1 > static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    // Zeroing leaves sun_path[0] as the zero byte that marks the abstract namespace.
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, encoded.constData(), static_cast<size_t>(encoded.size()));
    // The length covers just the marker and the name, because bytes past it would count as part of
    // an abstract name; for "abc" it is offsetof(sockaddr_un, sun_path) + 4.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + encoded.size());
    return true;
}

// One client of the channel, read without blocking as its bytes arrive. Hands over what it sent
// once it closes its end; a client that sends too much or stays silent is dropped.
class ClientConnection : public QObject
{
public:
    // Takes the accepted descriptor, which the destructor closes; the timer starts here, so the
    // two seconds count from acceptance.
    ClientConnection(int socket, QObject* parent, std::function<void(const QByteArray&)> done)
        : QObject(parent), socket_(socket), done_(std::move(done)),
          notifier_(new QSocketNotifier(socket, QSocketNotifier::Read, this)), deadline_(new QTimer(this))
    {
        connect(notifier_, &QSocketNotifier::activated, this, &ClientConnection::readAvailable);
        deadline_->setSingleShot(true);
        // A timeout finishes without handing anything over.
        connect(deadline_, &QTimer::timeout, this, [this] { finish(false); });
        deadline_->start(SilentClientMs);
    }
    ~ClientConnection() override { ::close(socket_); }
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

private:
    void readAvailable()
    {
        // One byte over the limit, so a single full read already shows an oversize message.
        char buffer[MessageLimit + 1];
        // Reads until the socket has nothing more, since the notifier only reports that bytes are
        // waiting.
        for (;;) {
            const ssize_t read = ::read(socket_, buffer, sizeof(buffer));
            if (read > 0) {
                received_.append(buffer, static_cast<qsizetype>(read));
                // For example, 65 bytes, arriving in any number of reads, drop the client without
                // calling done_.
                if (received_.size() > MessageLimit)
                    return finish(false);
            } else if (read == 0) {
                // End of stream: the peer closed, so what was received is the whole message,
                // possibly empty.
                return finish(true);
            } else if (errno != EINTR) {
                // EAGAIN means nothing more for now and the notifier calls again later; any other
                // error drops the client.
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    finish(false);
                return;
            }
        }
    }

    // The notifier and timer are stopped first so neither calls again, and deleteLater() postpones
    // destruction past the running handler, so received_ is still valid when done_ reads it.
    void finish(bool complete)
    {
        notifier_->setEnabled(false);
        deadline_->stop();
        deleteLater();
        if (complete)
            done_(received_);
    }

    int socket_;
    std::function<void(const QByteArray&)> done_;
    QSocketNotifier* notifier_;
    QTimer* deadline_;
    QByteArray received_;
};

} // namespace

// cleanPath makes "/opt/app/" and "/opt/app" give the same name: a fixed prefix and the first 16
// hex digits of the SHA-1 of the folder.
QString restoreChannelName(const QString& programFolder)
{
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(programFolder).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("dorvex-desktop-") + QString::fromLatin1(digest.left(16));
}

RestoreChannel::RestoreChannel(QObject* parent) : QObject(parent) {}

RestoreChannel::~RestoreChannel()
{
    close();
}

RestoreChannel::Claim RestoreChannel::listen(const QString& name)
{
    // Drops any channel this object already has, so a failed claim leaves it not listening.
    close();
    sockaddr_un address;
    socklen_t length = 0;
    if (!fillAddress(name, address, length))
        return Claim::Unavailable;
    // Non-blocking so that acceptClients() can drain pending connections and stop at EAGAIN;
    // CLOEXEC keeps started programs from inheriting the descriptor and with it the name.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Claim::Unavailable;
    // bind() is the claim: it fails while another program holds the name, and nothing here ever
    // removes or replaces what another program holds.
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        // Only EADDRINUSE means another program holds the name; any other failure counts as no
        // channel.
        const bool taken = errno == EADDRINUSE;
        ::close(socket);
        return taken ? Claim::AnotherDesktop : Claim::Unavailable;
    }
    if (::listen(socket, 8) != 0) {
        ::close(socket);
        return Claim::Unavailable;
    }
    // socket_ is set only after every step has succeeded, so isListening() is true only when the
    // notifier and clients_ exist.
    socket_ = socket;
    clients_ = new QObject(this);
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RestoreChannel::acceptClients);
    return Claim::Listening;
}

void RestoreChannel::close()
{
    // Returns at once when not listening, so the destructor and listen() may both call it.
    if (socket_ < 0)
        return;
    // The notifier goes before its descriptor is closed.
    delete notifier_;
    notifier_ = nullptr;
    // Later, as close() may be reached from a client's own handler.
    clients_->deleteLater();
    clients_ = nullptr;
    ::close(socket_);
    socket_ = -1;
}

void RestoreChannel::acceptClients()
{
    for (;;) {
        const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: every waiting client is taken
        }
        // Each connection is owned by clients_ and deletes itself when finished; the callback
        // reaches back into this channel.
        new ClientConnection(client, clients_, [this](const QByteArray& message) { clientDone(message); });
    }
}

void RestoreChannel::clientDone(const QByteArray& message)
{
    // socket_ is checked because a connection pending deletion after close() can still finish;
    // trimmed() lets "WM_USER+3\n" count as the message.
    if (socket_ >= 0 && message.trimmed() == RestoreMessage)
        emit restoreRequested();
}

bool sendRestoreMessage(const QString& name, const QByteArray& message)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!fillAddress(name, address, length))
        return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return false;
    // A peer that cannot take the connection at once makes the non-blocking connect fail, and the
    // message counts as sent only when one send took all of it; MSG_NOSIGNAL turns a peer that
    // already closed into a failed send instead of a SIGPIPE.
    const bool sent = ::connect(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                      ::send(socket, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL) ==
                          message.size();
    ::close(socket);
    return sent;
}

} // namespace dorvex
