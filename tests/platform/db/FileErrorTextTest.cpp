// Why a write failed, as the clerk reads it.
#include "platform/error/FileErrorText.h"
#include "platform/error/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

using dorvex::fileErrorText;

TEST(FileErrorText, AWriteTheDiskCutShortAfterItsFirstBytesSaysTheDiskMayBeFull)
{
    // A file size limit cuts the write as a disk filling up does: the first bytes go, the rest fail.
    dorvex::failWritesPastTheFileSizeLimit();
    const QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("cut.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit cut = before;
    cut.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    const QByteArray bytes(4096, 'x');
    const qint64 written = file.write(bytes);
    ::setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_LT(written, bytes.size());
    EXPECT_EQ(fileErrorText(file), QStringLiteral("写入没有完成，磁盘可能已满"));
}
