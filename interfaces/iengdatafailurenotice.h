#pragma once
// Whether the user has been told that an engineering-values store could not
// be recalculated: kept by the store itself, so that every tool (each in a
// plug-in module of its own) and the document tell one failure once, and a
// new store is told of its own. The engineering-values store answers it
// beside ITLVEngdata (QueryInterface).
#include "platform/unknown.h"

struct IEngdataFailureNotice : IUnknown {
    static constexpr IID iid = MakeGuid("{30568FC6-6B6D-4486-9A2B-1EE9F96D7584}");
    // TRUE when the last recalculation failed and nobody has taken that
    // failure yet: the caller tells the user, and the failure counts as
    // told from then on. FALSE otherwise. A recalculation that succeeds
    // starts anew: the next failure is told again.
    virtual BOOL TakeFailureToTell() = 0;
};
