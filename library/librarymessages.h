#pragma once
// Message boxes of the station library browser. Every box carries the
// caption "KVB Station Tree Control"; a box asked for with type 0 gets the
// OK button and the warning icon. The logic has no widgets: the program or
// module that hosts it installs a presenter. Without one no box is shown
// and the result is 0.
#include "platform/comptr.h"
#include "platform/comruntime.h"

#include <QString>

#include <functional>

namespace marlog::library {

inline constexpr const char* kLibraryCaption = "KVB Station Tree Control";

// Box type bits and results in the platform's numbering.
inline constexpr unsigned kBoxOk = 0x00;
inline constexpr unsigned kBoxYesNo = 0x04;
inline constexpr unsigned kBoxIconError = 0x10;
inline constexpr unsigned kBoxIconQuestion = 0x20;
inline constexpr unsigned kBoxIconWarning = 0x30;
inline constexpr unsigned kBoxIconInformation = 0x40;
inline constexpr int kResultYes = 6;

using LibraryBoxPresenter = std::function<int(const QString& text, const QString& caption, unsigned type)>;

void SetLibraryBoxPresenter(LibraryBoxPresenter presenter);
int LibraryMessageBox(const QString& text, unsigned type = 0);
// The same for a fixed Latin-1 text.
int LibraryMessageBox(const char* text, unsigned type = 0);

// Creates an object by its ProgID; on failure shows the given message
// ("Could not create ... COM !") and returns false.
template <class I>
bool CreateLibraryObject(const char* progId, const char* failure, ComPtr<I>& out)
{
    if (!CreateComObject(QString::fromLatin1(progId), out) || !out) {
        LibraryMessageBox(failure);
        return false;
    }
    return true;
}

} // namespace marlog::library
