/*
 * Buffers bytes and writes them to the device in pieces of at least PieceSize, throwing AppError
 * when a write comes up short. The destructor does not flush, so the last partial piece reaches
 * the device only when flush is called.
 */
#include "reports/ExportSink.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QFileDevice>

namespace dorvex::reports {

namespace {

constexpr qsizetype PieceSize = 1 << 20;

} // namespace

ExportSink::ExportSink(QIODevice& device) : device_(device)
{
    // Reserves a little above a piece, so an append that crosses PieceSize by under 4096 bytes
    // does not grow the buffer.
    pending_.reserve(PieceSize + 4096);
}

ExportSink::~ExportSink() = default;

void ExportSink::append(const QByteArray& bytes)
{
    append(bytes.constData(), bytes.size());
}

void ExportSink::append(const char* bytes, qsizetype size)
{
    pending_.append(bytes, size);
    if (pending_.size() >= PieceSize)
        flush();
}

void ExportSink::flush()
{
    if (pending_.isEmpty())
        return;
    if (device_.write(pending_) != pending_.size()) {
        // A file device's error text is preferred; other devices give their own errorString.
        auto* file = qobject_cast<QFileDevice*>(&device_);
        throw AppError(QStringLiteral("无法写入导出文件：%1")
                           .arg(file != nullptr ? fileErrorText(*file) : device_.errorString()));
    }
    // The buffer is cleared only after a full write, so after a throw it still holds the piece.
    pending_.clear();
}

} // namespace dorvex::reports
