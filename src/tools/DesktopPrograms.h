#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dorvex::tools {

// A program of the Linux desktop that stands in for a Windows service of the script manager.
struct DesktopProgram
{
    QString program; // full path
    QStringList arguments;
};

// The first of the known programs (desktop settings of GNOME, KDE, Xfce, LXQt, ...) found on the
// PATH, with the arguments that open its keyboard page; nothing when none is installed.
std::optional<DesktopProgram> keyboardSettingsProgram();
// The command that starts the screen saver now (xdg-screensaver, xscreensaver, ...).
std::optional<DesktopProgram> screenSaverProgram();

inline const QString NoKeyboardSettingsMessage =
    QStringLiteral("没有找到桌面的键盘设置程序（gnome-control-center、systemsettings、xfce4-keyboard-settings "
                   "或 lxqt-config-input），无法设置键盘速度。");
inline const QString NoScreenSaverMessage =
    QStringLiteral("没有找到屏幕保护程序（xdg-screensaver 或 xscreensaver-command），无法开始屏幕保护。");

// Caps Lock and Num Lock as the kernel's keyboard lights show them (…::capslock, …::numlock under
// the folder); off when the computer has none to read.
struct KeyLocks
{
    bool caps = false;
    bool num = false;
};
KeyLocks keyLockStates(const QString& ledsFolder = QStringLiteral("/sys/class/leds"));

} // namespace dorvex::tools
