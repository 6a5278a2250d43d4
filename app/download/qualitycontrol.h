#pragma once
// What the raw data view does with the recording interval: the check after
// a download (expected against obtained records, or the detected interval),
// the autodetect command and the deployment information command.
#include "platform/timetag.h"

class CMarlogDoc;
class CMarlogView;

// The last step of a download, with the interval the work session holds
// after detection.
void PostDownloadCheck(CMarlogView* view, DateSpan interval);
// Command 32807.
void OnAutodetectRecordInterval(CMarlogView* view);
// Command 32789: the deployment information sheet; its check box goes
// into the document's check flag on OK. A document has one sheet at a
// time: while one is open, it serves, showing the interval as it now
// stands; while one is closing, the next opens once it has gone.
void OnDeploymentInfo(CMarlogView* view);
// The recording interval changed under an open sheet of the document (a
// download ends while the modal sheet is up, the one route that can): the
// sheet shows it, unless the user has typed another there.
void ShowIntervalInOpenSheet(CMarlogDoc* doc);
