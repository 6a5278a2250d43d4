#pragma once
// What the raw data view does with the recording interval: the check after
// a download (expected against obtained records, or the detected interval),
// the autodetect command and the deployment information command.
#include "platform/timetag.h"

class CMarlogView;

// The last step of a download, with the interval the work session holds
// after detection.
void PostDownloadCheck(CMarlogView* view, DateSpan interval);
// Command 32807.
void OnAutodetectRecordInterval(CMarlogView* view);
// Command 32789: the deployment information sheet; its check box goes
// into the document's check flag on OK.
void OnDeploymentInfo(CMarlogView* view);
