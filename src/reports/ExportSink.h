#pragma once

#include <QByteArray>

class QIODevice;

namespace dorvex::reports {

// Collects an export's bytes and hands them to the file in large pieces, checking that each
// piece is written whole (a full disk shows at once, not as a file cut short).
class ExportSink
{
public:
    explicit ExportSink(QIODevice& device);
    ~ExportSink();
    ExportSink(const ExportSink&) = delete;
    ExportSink& operator=(const ExportSink&) = delete;

    void append(const QByteArray& bytes);
    void append(const char* bytes, qsizetype size);
    // Writes what is collected; throws AppError with the file's error.
    void flush();

private:
    QIODevice& device_;
    QByteArray pending_;
};

} // namespace dorvex::reports
