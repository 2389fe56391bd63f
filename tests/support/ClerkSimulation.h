#pragma once

#include <QString>
#include <QStringList>

namespace dorvex::test {

// What a simulation of several clerks on one data folder came to.
struct ClerkSimulationFigures
{
    int processes = 0;
    int operations = 0; // tried by all clerks
    int commits = 0;
    int conflicts = 0; // refusals the clerks were told of: the database no longer held what they read
    int failures = 0;  // other errors a clerk met
    int lost = 0;      // committed writes missing, or overwritten without a refusal
    int doubled = 0;   // rows there twice, or there without a committed write
    int orphans = 0;   // receipt lines without their bill
    int overLimit = 0; // bills with more lines than the form has room for
    // Each fault found, in words, for a failing test to show.
    QStringList faults;

    QString summary() const;
};

// Copies the demo data folder, starts `processes` copies of `program` as clerks (ClerkWorker.h) for
// `seconds` on it, each registering, changing and clearing owners of a few hot stalls, drawing onto
// them, writing receipts and lines onto shared bills, deleting bills, adding and deleting users of a
// small pool of names; then checks the logs against the folder.
ClerkSimulationFigures runClerkSimulation(const QString& program, int processes, int seconds);

} // namespace dorvex::test
