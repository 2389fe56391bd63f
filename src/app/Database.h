#pragma once

#include <QString>

namespace dorvex {

namespace db {
class Connection;
}

// Stands in for the question "is the database access layer installed": true when the
// linked engine is the encrypting one (it knows its cipher version).
bool EncryptingEngineInstalled();

using EngineCheck = bool (*)();

// Opens the connection on a password-protected database file, closing it first when
// it is open on another. An interrupted replacement of the databases of the file's folder is put
// back first (recoverInterruptedReplacement). Throws AppError with "没有安装ADO驱动，请安装后再运行本程序" when
// the encrypting engine is missing (before anything is built or touched), or with the
// engine's own text when the file cannot be opened.
void OpenJetDatabase(db::Connection& connection, const QString& fileName, const QString& password,
                     EngineCheck engineInstalled = EncryptingEngineInstalled);

// Runs one command that returns no rows through a query that lives only for this call.
// Engine errors pass unchanged.
void ExecuteStatement(db::Connection& connection, const QString& sql);

} // namespace dorvex
