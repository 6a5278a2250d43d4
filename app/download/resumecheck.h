#pragma once
// Whether Resume may take up a download in a document: only where what the
// KVB reader on the document's port sends next follows the document's last
// record. The reader's line knows what it sent since its last reset,
// whichever document's control read it. The document's last record must be
// the last one the reader sent: the same words at the same place, which the
// document shows by holding as many records as were sent, or, with earlier
// records edited, by the same last time stamp and as many records after it.
#include "interfaces/types.h"

#include <QString>

class CSerialBridge;
struct IKVBRawdata;

namespace resumetext {
// Resume refused: why (one of the reasons below, naming the port), and
// what to do.
inline constexpr const char* Refused = "Resume cannot take up the download: %1\n"
                                       "Choose \"Download KVB from start\" to download the KVB again.";
// The port, then its installed device ("Not Used", a datalogger type...).
inline constexpr const char* NoReader = "%1 has no KVB reader: the device set up on it is \"%2\".";
inline constexpr const char* NotStarted = "the KVB reader on %1 has not been started from its first record since "
                                          "%1 was set up, so what it sends next is not known to follow the "
                                          "document's last record.";
inline constexpr const char* Erased = "the KVB in the reader on %1 was erased since.";
inline constexpr const char* Unplugged = "the KVB reader on %1 was unplugged since (its serial device went away).";
inline constexpr const char* SetUpAnew = "%1 was set up anew since (for another device or with other settings).";
// The reader may have gone on sending unread: that it did is not known.
inline constexpr const char* Unread = "the KVB reader on %1 was not halted when the document reading it let go of "
                                      "%1, so records it may have sent since were not read.";
inline constexpr const char* ResetSince = "the KVB reader on %1 was reset since and has sent no record yet; it "
                                          "would send its records from the first again.";
// The port, the records the reader sent since its last reset, the
// document's record count.
inline constexpr const char* OtherRecords = "the last record the KVB reader on %1 sent is not the document's last "
                                            "record (the reader has sent %2 record(s) since it was last reset; the "
                                            "document holds %3).";
// The same words, but neither the record counts nor the time stamps show
// the document's last record to be the reader's: the port, the records
// sent since the reset, the document's record count.
inline constexpr const char* LastNotShown = "the document's last record is like the last record the KVB reader on %1 "
                                            "sent, but neither the number of records nor the time stamp before it "
                                            "shows it to be that record (the reader has sent %2 record(s) since it "
                                            "was last reset; the document holds %3).";
} // namespace resumetext

// What the reader sent since its last reset, in the words the record store
// keeps (-1 for a missing word).
struct ReaderRecordsSent {
    int records = 0;
    WordArray last;
    // The last time-stamp record among them (empty when none came) and the
    // records after it.
    WordArray lastStamp;
    int sinceStamp = 0;
};

// Empty when the store's last record is the last record sent (or both
// reader and store hold none); otherwise why not (one of the reasons
// above, naming the port).
QString NotFollowing(const ReaderRecordsSent& sent, IKVBRawdata* records, const QString& port);

// Empty when Resume may go on; otherwise the whole message (Refused).
// Nothing is sent to the reader.
QString ResumeRefusal(CSerialBridge* bridge, const QString& port, IKVBRawdata* records);
