#pragma once

#include <QString>
#include <QStringList>

namespace dorvex::test {

// Makes a folder and the files in it read-only for this thread as long as it lives, as a
// read-only installation is: the write permission bits go, and a thread running as root also
// gives up the capability that lets root write past them.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString folder_;
    QStringList files_;
    bool droppedOverride_ = false;
};

} // namespace dorvex::test
