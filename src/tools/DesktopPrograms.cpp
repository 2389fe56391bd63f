/*
 * Finds desktop programs on the PATH and reads the keyboard lock lights from the kernel's LED
 * folders. The two program lookups pass an ordered list of candidates to a helper that returns the
 * first one installed, with its arguments. The lock check walks the LED folder and reads the
 * brightness file of each matching light.
 */
#include "tools/DesktopPrograms.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace dorvex::tools {

namespace {

// Candidates are tried in list order, so an earlier entry wins when several desktops are
// installed. The program returned is the full path that findExecutable resolved, not the bare
// name.
std::optional<DesktopProgram> firstFound(const QList<DesktopProgram>& candidates)
{
    for (const DesktopProgram& candidate : candidates) {
        const QString found = QStandardPaths::findExecutable(candidate.program);
        if (!found.isEmpty())
            return DesktopProgram{found, candidate.arguments};
    }
    return std::nullopt;
}

// A light counts as on only when its brightness file reads a number above zero. A file that cannot
// be opened, or text that is not a number (toInt gives 0), counts as off.
bool lightOn(const QString& folder)
{
    QFile brightness(QDir(folder).filePath(QStringLiteral("brightness")));
    if (!brightness.open(QIODevice::ReadOnly))
        return false;
    return brightness.read(16).trimmed().toInt() > 0;
}

} // namespace

std::optional<DesktopProgram> keyboardSettingsProgram()
{
    return firstFound({
        {QStringLiteral("gnome-control-center"), {QStringLiteral("keyboard")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_keyboard")}},
        {QStringLiteral("xfce4-keyboard-settings"), {}},
        {QStringLiteral("lxqt-config-input"), {}},
        {QStringLiteral("mate-keyboard-properties"), {}},
    });
}

std::optional<DesktopProgram> screenSaverProgram()
{
    return firstFound({
        {QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")}},
        {QStringLiteral("xscreensaver-command"), {QStringLiteral("-activate")}},
        {QStringLiteral("gnome-screensaver-command"), {QStringLiteral("--activate")}},
    });
}

KeyLocks keyLockStates(const QString& ledsFolder)
{
    KeyLocks locks;
    const QDir folder(ledsFolder);
    // A computer can have several keyboards, each with its own light. The OR makes a lock count as
    // on when any one of them is lit.
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (name.endsWith(QStringLiteral("::capslock")))
            locks.caps = locks.caps || lightOn(folder.filePath(name));
        else if (name.endsWith(QStringLiteral("::numlock")))
            locks.num = locks.num || lightOn(folder.filePath(name));
    }
    return locks;
}

} // namespace dorvex::tools
