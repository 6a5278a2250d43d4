/*
 * Defines the process-wide globals, each starting null or FALSE.
 */
#include "appglobals.h"

IKVBDataInterface* g_pDataInterfaces = nullptr;
BOOL g_bEmptyDocument = FALSE;
BOOL g_bUSDateFormat = FALSE;
