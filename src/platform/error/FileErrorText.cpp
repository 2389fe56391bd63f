/*
 * Words file failures in Chinese for a clerk. fileErrorText takes its reason from the
 * QFileDevice's error code, or says the path is a folder, and adds Qt's own error string in
 * brackets unless it says nothing. systemErrorText maps an errno to a reason and always adds the
 * system's text in brackets.
 */
#include "platform/error/FileErrorText.h"

#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace dorvex {

namespace {

QString reasonOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError:
        // A write the disk cut short after its first bytes leaves the device no error of its own.
        return QStringLiteral("写入没有完成，磁盘可能已满");
    case QFileDevice::ReadError:
        return QStringLiteral("读取出错");
    case QFileDevice::WriteError:
        return QStringLiteral("写入出错，磁盘可能已满");
    case QFileDevice::OpenError:
        return QStringLiteral("打不开：文件或文件夹不存在、只读或没有权限");
    case QFileDevice::PermissionsError:
        return QStringLiteral("没有权限");
    case QFileDevice::ResourceError:
        return QStringLiteral("系统资源不足，磁盘可能已满");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("无法替换原文件");
    case QFileDevice::RemoveError:
        return QStringLiteral("无法删除文件");
    case QFileDevice::AbortError:
        return QStringLiteral("操作被中止");
    case QFileDevice::TimeOutError:
        return QStringLiteral("操作超时");
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
    case QFileDevice::UnspecifiedError:
    case QFileDevice::FatalError:
        // These codes have no reason of their own and fall through to the general text after the
        // switch.
        break;
    }
    return QStringLiteral("文件操作失败");
}

} // namespace

QString fileErrorText(const QFileDevice& file)
{
    // Writing to a folder's name fails as a write error, which is no full disk.
    const QString reason = !file.fileName().isEmpty() && QFileInfo(file.fileName()).isDir()
                               ? QStringLiteral("这是一个文件夹，不是文件")
                               : reasonOf(file.error());
    const QString own = file.errorString();
    // The device's default text, also when it has no error, says nothing the reason does not.
    if (file.error() == QFileDevice::NoError || own.isEmpty() || own == QLatin1String("Unknown error"))
        return reason;
    // For example a WriteError with Qt's text gives "写入出错，磁盘可能已满（…）".
    return reason + QStringLiteral("（") + own + QStringLiteral("）");
}

QString systemErrorText(int errorNumber)
{
    QString reason;
    switch (errorNumber) {
    case ENOSPC:
        reason = QStringLiteral("磁盘已满");
        break;
    case EDQUOT:
        reason = QStringLiteral("超出了磁盘配额");
        break;
    case EFBIG:
        reason = QStringLiteral("文件超过了允许的大小");
        break;
    case EACCES:
    case EPERM:
        reason = QStringLiteral("没有权限");
        break;
    case EROFS:
        reason = QStringLiteral("磁盘是只读的");
        break;
    case EISDIR:
        reason = QStringLiteral("这是一个文件夹，不是文件");
        break;
    case ENOENT:
        reason = QStringLiteral("文件或文件夹不存在");
        break;
    case EEXIST:
        reason = QStringLiteral("文件已经存在");
        break;
    case EIO:
        reason = QStringLiteral("磁盘或网络出错");
        break;
    // An errno not listed gets the general reason, but its system text is still shown in brackets.
    default:
        reason = QStringLiteral("文件操作失败");
        break;
    }
    // strerror's text is decoded from the local 8-bit encoding.
    return reason + QStringLiteral("（") + QString::fromLocal8Bit(std::strerror(errorNumber)) + QStringLiteral("）");
}

} // namespace dorvex
