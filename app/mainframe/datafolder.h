#pragma once
// The installation's data folder: the read-only files the program keeps
// beside itself (splash picture, tip file) live in share/marlog beside the
// program's bin/ folder.
#include <QString>

QString ProgramDataFolder();
// Tests point the program at their own files; an empty folder restores
// the installation's.
void SetProgramDataFolderForTesting(const QString& folder);
