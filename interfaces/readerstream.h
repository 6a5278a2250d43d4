#pragma once
// What the serial-port server knows of the records a KVB reader on a port
// sends next (its KVBLastRecordSent). The line, not the control, keeps it:
// a document's control may read a line that another control read before.
enum class ReaderStream : int {
    NoReader = 0,   // the port has no KVB reader (another device, or none)
    Follows = 1,    // the reader goes on after the records it sent since its last reset
    NotStarted = 2, // not reset since the line was set up in this program
    Erased = 3,     // its unit was erased since
    Unplugged = 4,  // its device went away since
    SetUpAnew = 5,  // the port was set up for another device or other settings since
    Unread = 6,     // it was not halted when its last reader let go of the line
};
