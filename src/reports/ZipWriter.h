#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace dorvex::reports {

class ExportSink;

// A zip archive written as a stream, as office packages are: each entry deflated as it comes and
// followed by its sizes (a data descriptor), then the central directory. Nothing is held but the
// compressor's window and the entries' names, however large an entry grows. Entries and the whole
// archive stay within the 4 GB of a plain zip: past it, AppError says so.
class ZipWriter
{
public:
    explicit ZipWriter(ExportSink& sink);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Ends the entry before, if any.
    void beginEntry(const QString& name);
    void write(const char* data, qsizetype size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // Ends the last entry and writes the central directory; the sink is flushed by its owner.
    void finish();

private:
    struct Entry
    {
        QByteArray name;
        quint32 crc = 0;
        quint64 packedSize = 0;
        quint64 size = 0;
        quint64 offset = 0;
    };
    class Deflater;

    void endEntry();
    void put(const char* data, qsizetype size);
    void put(const QByteArray& data) { put(data.constData(), data.size()); }
    void checkLimit(quint64 value) const;

    ExportSink& sink_;
    std::unique_ptr<Deflater> deflater_;
    QList<Entry> entries_;
    bool inEntry_ = false;
    quint64 offset_ = 0;
    quint16 dosTime_ = 0;
    quint16 dosDate_ = 0;
};

} // namespace dorvex::reports
