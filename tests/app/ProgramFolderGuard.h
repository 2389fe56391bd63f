#pragma once

#include "platform/text/GbCodec.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Points DORVEX_HOME at a fresh temporary folder for the lifetime of the guard and puts back
// what was there before.
class ProgramFolderGuard
{
public:
    ProgramFolderGuard()
        : previous_(qgetenv("DORVEX_HOME")), hadPrevious_(qEnvironmentVariableIsSet("DORVEX_HOME"))
    {
        qputenv("DORVEX_HOME", folder_.path().toUtf8());
    }
    ~ProgramFolderGuard()
    {
        if (hadPrevious_)
            qputenv("DORVEX_HOME", previous_);
        else
            qunsetenv("DORVEX_HOME");
    }
    ProgramFolderGuard(const ProgramFolderGuard&) = delete;
    ProgramFolderGuard& operator=(const ProgramFolderGuard&) = delete;

    QString path() const { return folder_.path() + QLatin1Char('/'); }

    // Writes a file of the program folder as GB18030, as an administrator's editor would.
    void putFile(const QString& name, const QString& text) const
    {
        QFile file(path() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dorvex::text::encodeGb(text));
    }

    bool exists(const QString& name) const { return QFile::exists(path() + name); }

private:
    QTemporaryDir folder_;
    QByteArray previous_;
    bool hadPrevious_;
};
