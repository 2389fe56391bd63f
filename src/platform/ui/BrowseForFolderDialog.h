#pragma once

#include <QString>

namespace dorvex {

// The folder choice of both programs: shows the title above the folders, opens at the folder
// set before it runs, lets the user confirm a folder of the file system only, and keeps the
// folder chosen by the last confirmed run. The folder comes back without a trailing "/", except
// the root "/" itself.
class TBrowseForFolderDialog
{
public:
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString folder() const { return folder_; }
    void setFolder(const QString& folder) { folder_ = folder; }

    // True when the user confirmed a folder, false when cancelled. Modal to the active window.
    bool Execute();

private:
    QString title_;
    QString folder_;
};

} // namespace dorvex
