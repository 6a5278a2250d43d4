#pragma once
// Makes the four data components of a record document creatable by their
// ProgIDs in this process: KVBDataInterfaces, TLVWorkSession,
// TLVStationData and TLVEngdata.
void RegisterDataComponentClasses();
