/*
 * Writes a zip archive to an ExportSink as a stream. beginEntry writes a local header with zero
 * CRC and sizes, write compresses data through the Deflater as it comes, and closing an entry
 * appends a data descriptor with the real values. Each entry's offset, CRC and sizes are kept, so
 * finish can write the central directory and end record after the last entry. Calls go beginEntry,
 * any writes, then finish. offset_ counts every byte put, and every size and offset must stay
 * under 4 GB because the records hold them in 32 bits.
 */
#include "reports/ZipWriter.h"

#include "platform/error/AppError.h"
#include "reports/ExportSink.h"

#include <QDateTime>
#include <QtEndian>
#include <limits>
#include <zlib.h>

namespace dorvex::reports {

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 DescriptorSignature = 0x08074b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint16 VersionNeeded = 20;
// Sizes follow the data (bit 3); names are UTF-8 (bit 11).
constexpr quint16 Flags = 0x0808;
constexpr quint16 Deflated = 8;
constexpr qsizetype OutputSize = 1 << 18;

template <typename T>
void addLittleEndian(QByteArray& bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

void add16(QByteArray& bytes, quint16 value)
{
    addLittleEndian(bytes, value);
}

void add32(QByteArray& bytes, quint32 value)
{
    addLittleEndian(bytes, value);
}

} // namespace

// Raw deflate at the fastest level: office files are mostly markup, which packs well even so,
// and the export's time is the clerk's.
class ZipWriter::Deflater
{
public:
    Deflater()
    {
        // Negative window bits give raw deflate, with no zlib header or checksum; the CRC is
        // computed separately in write.
        if (deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw AppError(QStringLiteral("无法准备压缩：内存不足"));
        output_.resize(OutputSize);
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Compresses data (flush: the end of the entry), handing the packed bytes to `out`.
    template <typename Out>
    void run(const char* data, qsizetype size, bool flush, Out&& out)
    {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = uInt(size);
        int result = Z_OK;
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(output_.data());
            stream_.avail_out = uInt(output_.size());
            result = deflate(&stream_, flush ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR)
                throw AppError(QStringLiteral("压缩数据时出错"));
            out(output_.constData(), output_.size() - qsizetype(stream_.avail_out));
        } while (stream_.avail_out == 0 || (flush && result != Z_STREAM_END));
        if (flush)
            deflateReset(&stream_);
    }

private:
    z_stream stream_{};
    QByteArray output_;
};

ZipWriter::ZipWriter(ExportSink& sink) : sink_(sink), deflater_(std::make_unique<Deflater>())
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // DOS time keeps seconds in 2-second steps: 14:30:45 packs as (14 << 11) | (30 << 5) | 22.
    dosTime_ = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    // Years before 1980 cannot be stored and are taken as 1980, year field 0.
    dosDate_ = quint16(((std::max(date.year(), 1980) - 1980) << 9) | (date.month() << 5) | date.day());
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::checkLimit(quint64 value) const
{
    // Equality is refused too, so every stored value stays below 0xFFFFFFFF.
    if (value >= std::numeric_limits<quint32>::max())
        throw AppError(
            QStringLiteral("导出的数据太多：压缩文件中的一个部分超过了 4 GB。请少选一些行或列再导出。"));
}

void ZipWriter::put(const char* data, qsizetype size)
{
    sink_.append(data, size);
    offset_ += quint64(size);
}

void ZipWriter::beginEntry(const QString& name)
{
    // Closing the open entry here lets callers move on to the next part without a separate call.
    endEntry();
    Entry entry;
    entry.name = name.toUtf8();
    entry.offset = offset_;
    checkLimit(entry.offset);
    QByteArray header;
    add32(header, LocalHeaderSignature);
    add16(header, VersionNeeded);
    add16(header, Flags);
    add16(header, Deflated);
    add16(header, dosTime_);
    add16(header, dosDate_);
    add32(header, 0); // crc, sizes: in the descriptor after the data
    add32(header, 0);
    add32(header, 0);
    add16(header, quint16(entry.name.size()));
    add16(header, 0);
    header += entry.name;
    put(header);
    entries_.append(entry);
    inEntry_ = true;
}

void ZipWriter::write(const char* data, qsizetype size)
{
    if (size <= 0)
        return;
    // Needs a beginEntry first, since data goes to the last entry; the CRC runs over the
    // uncompressed bytes.
    Entry& entry = entries_.last();
    entry.crc = quint32(crc32(entry.crc, reinterpret_cast<const Bytef*>(data), uInt(size)));
    entry.size += quint64(size);
    checkLimit(entry.size);
    deflater_->run(data, size, false, [&](const char* packed, qsizetype packedSize) {
        entry.packedSize += quint64(packedSize);
        put(packed, packedSize);
    });
}

void ZipWriter::endEntry()
{
    if (!inEntry_)
        return;
    inEntry_ = false;
    Entry& entry = entries_.last();
    // An empty run with flush drains what deflate still holds and ends the entry's stream.
    deflater_->run(nullptr, 0, true, [&](const char* packed, qsizetype packedSize) {
        entry.packedSize += quint64(packedSize);
        put(packed, packedSize);
    });
    checkLimit(entry.packedSize);
    QByteArray descriptor;
    add32(descriptor, DescriptorSignature);
    add32(descriptor, entry.crc);
    add32(descriptor, quint32(entry.packedSize));
    add32(descriptor, quint32(entry.size));
    put(descriptor);
}

void ZipWriter::finish()
{
    endEntry();
    const quint64 directoryStart = offset_;
    checkLimit(directoryStart);
    QByteArray directory;
    for (const Entry& entry : std::as_const(entries_)) {
        add32(directory, CentralHeaderSignature);
        add16(directory, VersionNeeded);
        add16(directory, VersionNeeded);
        add16(directory, Flags);
        add16(directory, Deflated);
        add16(directory, dosTime_);
        add16(directory, dosDate_);
        add32(directory, entry.crc);
        add32(directory, quint32(entry.packedSize));
        add32(directory, quint32(entry.size));
        add16(directory, quint16(entry.name.size()));
        add16(directory, 0); // extra field
        add16(directory, 0); // comment
        add16(directory, 0); // disk
        add16(directory, 0); // internal attributes
        add32(directory, 0); // external attributes
        // The recorded local header offset lets readers find each entry from the directory.
        add32(directory, quint32(entry.offset));
        directory += entry.name;
    }
    put(directory);
    QByteArray end;
    add32(end, EndSignature);
    add16(end, 0);
    add16(end, 0);
    // The counts on this disk and in total are the same, as the archive has one disk.
    add16(end, quint16(entries_.size()));
    add16(end, quint16(entries_.size()));
    add32(end, quint32(directory.size()));
    add32(end, quint32(directoryStart));
    add16(end, 0);
    put(end);
}

} // namespace dorvex::reports
