#pragma once
// The column set of a report list and its two dialogs.
#include "listkit/reportlist/core/columnset.h"
#include "listkit/reportlist/reportcolumndialogs.h"
