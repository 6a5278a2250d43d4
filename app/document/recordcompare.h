#pragma once
// Whether a step changed the records of a store, told against a copy taken
// before it.
#include "interfaces/ikvbrawdata.h"

// True when two stores hold the same records: the same words, time tags
// and marks in the same order.
bool SameRecords(IKVBRawdata* a, IKVBRawdata* b);
