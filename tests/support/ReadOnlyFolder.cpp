#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dorvex::test {

namespace {

constexpr QFile::Permissions ReadOnly =
    QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// Sets or clears one capability in the calling thread's effective set; false when the thread
// does not hold it at all.
bool setEffective(int capability, bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << (capability % 32);
    __user_cap_data_struct& word = data[capability / 32];
    if (!(word.permitted & bit))
        return false;
    word.effective = on ? (word.effective | bit) : (word.effective & ~bit);
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(QString folder) : folder_(std::move(folder))
{
    files_ = QDir(folder_).entryList(QDir::Files);
    for (const QString& name : files_)
        QFile::setPermissions(QDir(folder_).filePath(name), ReadOnly);
    QFile::setPermissions(folder_, ReadOnly);
    droppedOverride_ = setEffective(CAP_DAC_OVERRIDE, false);
    // Proves the folder is closed to writes before a test relies on it.
    QFile probe(QDir(folder_).filePath(QStringLiteral("probe.tmp")));
    EXPECT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder is still writable";
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (droppedOverride_)
        setEffective(CAP_DAC_OVERRIDE, true);
    const QFile::Permissions writable = ReadOnly | QFile::WriteOwner;
    QFile::setPermissions(folder_, writable);
    for (const QString& name : files_)
        QFile::setPermissions(QDir(folder_).filePath(name), writable);
}

} // namespace dorvex::test
