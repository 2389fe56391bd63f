#pragma once

namespace dorvex::print {
class PrintJob;
}

namespace dorvex::ui {

// Every printout of the program goes one of these two ways.

// Shows the job in the print preview, modal to the active window, with its tool bar (zoom,
// pages, orientation, page setup). Its print button prints the job as printWithNotice does,
// on the page as set up in the preview, and leaves the preview open. A job made from a page
// source gets the PagePreview instead: its first page shows before the rest are laid out.
void previewPrintJob(const print::PrintJob& job);

// Prints the job on the current printer without a dialog. With no printer installed, a save
// dialog (opening in the PDF folder) asks where the job goes as a PDF file and the user is
// told where it went; cancelling the dialog prints nothing.
void printWithNotice(const print::PrintJob& job);

} // namespace dorvex::ui
