#include "platform/error/FileErrorText.h"

#include <QFileDevice>

namespace dorvex {

namespace {

QString reasonOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError:
        return {};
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
        break;
    }
    return QStringLiteral("文件操作失败");
}

} // namespace

QString fileErrorText(const QFileDevice& file)
{
    const QString reason = reasonOf(file.error());
    const QString own = file.errorString();
    return own.isEmpty() ? reason : reason + QStringLiteral("（") + own + QStringLiteral("）");
}

} // namespace dorvex
