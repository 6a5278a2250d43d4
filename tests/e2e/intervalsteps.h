#pragma once
// The steps of the end-to-end tests on the recording interval: the
// deployment information sheet worked as a user works it, the interval and
// the time tags read back from the document and from its file, and two
// documents' records compared record by record.
#include "documentsteps.h"

#include <memory>

namespace e2e {

// The document's recording interval in seconds; -1 when it is not valid.
int IntervalSeconds(CMarlogDoc* doc);
// The recording interval a document file holds, in seconds; -1 when it is
// not valid, -2 when the file cannot be read.
int FileIntervalSeconds(const QString& path);
// The time of day of a record's time tag, "HH:MM"; "no time" when it has
// none.
QString TimeOf(IKVBRawdata* store, int index);
// Empty when two contents are the same; otherwise the first difference.
QString FirstDifference(const StoreContent& got, const StoreContent& expected);
// Works the deployment information sheet once it shows, as the user does:
// the interval typed over what its field shows, then OK; with no interval
// given, Cancel. The flag returned is set once the sheet was worked.
std::shared_ptr<bool> WorkSheetWhenShown(const QString& interval);

} // namespace e2e
