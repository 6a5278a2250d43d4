#pragma once
// Writing an export to its file: the file is written whole or not at all.
// Overwrite and append both go through a temporary file in the target's
// folder that replaces the target only when the export wrote its rows; an
// append copies the old contents first, so a failed export leaves the old
// file exactly as it was.
#include "wizards/columnwriter/core/asciiexport.h"

namespace marlog::columnwriter {

struct ExportFileOutcome {
    bool opened = false; // false: "Error Opening File !"
    ExportResult result = ExportResult::NoData;
    bool replaced = false; // the target now holds the new contents
};

inline constexpr const char* kErrorOpeningFile = "Error Opening File !";

ExportFileOutcome ExportToFile(const QString& path, OpenMode mode, IKVBRawdata* rawdata, ITLVEngdata* engdata,
                               const ExportSettings& settings, const ExportHooks& hooks = {});

// The folder of a path: up to and including its last '/' (or '\\'); empty
// when it has none.
QString FolderOf(const QString& path);
// The file name of a path: what follows its folder.
QString FileNameOf(const QString& path);
// Folder and name joined; a folder without a closing separator gets '/'.
QString JoinFolder(const QString& folder, const QString& name);
// The proposed target name: the document's title up to its first '.',
// then ".Asc".
QString DefaultTargetName(const QString& title);

} // namespace marlog::columnwriter
