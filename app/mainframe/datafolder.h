#pragma once
// The two folders of the program.
//
// UserDataFolder: the files the program writes beside itself (default port
// set-up "KVBDef", station library "TreeCtrl.*"), in the user's data folder
// and seeded from the installation where a piece needs it.
//
// ProgramDataFolder: the installation's data folder: the read-only files the program keeps
// beside itself (splash picture, tip file) live in share/marlog beside the
// program's bin/ folder.
#include <QString>

QString ProgramDataFolder();
// With a trailing separator.
QString UserDataFolder();
// Tests point the program at their own files; an empty folder restores
// the installation's.
void SetProgramDataFolderForTesting(const QString& folder);
