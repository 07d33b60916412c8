#pragma once

// The working folder's olv.mdb as the tests read and spoil it, through the program's own
// connection when the program holds the file open.

// Overwrites the first page of a table's records and drops the cached pages, as a disk
// fault in the middle of a session would.
void damageTable(const char* table);
