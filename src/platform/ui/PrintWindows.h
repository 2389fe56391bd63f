#pragma once

namespace dorvex::print {
class PrintJob;
}

namespace dorvex::ui {

// Shows the job in Qt's print preview window, modal to the active window; its print
// button prints on the printer chosen there.
void previewPrintJob(const print::PrintJob& job);

// Prints the job on the current printer without a dialog. With no printer installed the job
// goes to a PDF file, and the user is told where.
void printWithNotice(const print::PrintJob& job);

} // namespace dorvex::ui
