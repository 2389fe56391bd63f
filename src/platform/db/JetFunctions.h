#pragma once

struct sqlite3;

namespace dorvex::db {

// Registers Jet's functions on an engine session: Date, Now, Time, Year, Month, Day, Hour,
// Minute, Second, Weekday, DateAdd, DateDiff, DateSerial, DateValue, CDate, Format, IIf, Nz,
// IsNull, Len, Mid, Left, Right, InStr, UCase, LCase, Trim, LTrim, RTrim, Val, Str, CStr, CInt,
// CLng, CDbl, CCur, Int, Fix, Abs, Sgn, Round, Space, String. Where the engine has a function
// of the same name and argument count, Jet's meaning replaces it.
// A Null argument gives Null, except in IIf, Nz and IsNull.
void registerJetFunctions(sqlite3* handle);

} // namespace dorvex::db
