#pragma once
// The station library files:
//   "TreeCtrl.dbf"  the maker's template library (station templates, real
//                   sensor templates, maker virtual templates)
//   "TreeCtrl.vdb"  the user's custom virtual sensor templates
//   "TreeCtrl.cdb"  the custom library: folders and custom stations
// Station and sensor records inside them are written by the objects
// themselves. Files are written whole: a write that cannot complete leaves
// the old file as it was. Reading adds what a file holds to the tree;
// nothing is cleared first.
#include "library/librarytree.h"
#include "library/stationitembuilder.h"

#include <QString>

class Archive;

namespace marlog::library {

inline constexpr const char* kTemplateFileName = "TreeCtrl.dbf";
inline constexpr const char* kVirtualFileName = "TreeCtrl.vdb";
inline constexpr const char* kCustomFileName = "TreeCtrl.cdb";
inline constexpr const char* kCustomSignature = "TLVDBFile";
// Why a ".cdb" with another signature is refused.
inline constexpr const char* kNotCustomFile = "The file is not a custom database file.";

// Archive-level writers and readers. A writer returns false (after its
// message) when the tree cannot be stored completely; a reader returns
// false when it stopped early, with the archive failed and saying why (a
// version other than 1 and a ".cdb" without the signature are refused).
bool StoreTemplates(LibraryTree& tree, Archive& ar);
bool LoadTemplates(LibraryTree& tree, Archive& ar);
bool StoreVirtualTemplates(LibraryTree& tree, Archive& ar);
bool LoadVirtualTemplates(LibraryTree& tree, Archive& ar);
bool StoreCustomFolder(LibraryTree& tree, LibraryItem* folder, Archive& ar);
bool LoadCustom(LibraryTree& tree, const CStationItemBuilder& builder, LibraryItem* root, Archive& ar);

// File-level: writing replaces the file only after a complete write (a
// file the tree keeps unwritten is not written); reading creates a missing
// file empty and skips an empty one. False with a message when the file
// cannot be written or read; a read that stopped early keeps what it added.
bool WriteTemplateFile(LibraryTree& tree, const QString& path);
bool WriteVirtualTemplateFile(LibraryTree& tree, const QString& path);
bool WriteCustomFile(LibraryTree& tree, const QString& path);
bool ReadTemplateFile(LibraryTree& tree, const QString& path);
bool ReadVirtualTemplateFile(LibraryTree& tree, const QString& path);
bool ReadCustomFile(LibraryTree& tree, const CStationItemBuilder& builder, const QString& path);

// The tree's load and store calls: each sets the library folder; an empty
// folder touches no file. The folder is a plain prefix. A library file
// whose load does not complete is never written over: what it added is
// taken out, the file is moved aside as "<name>.unreadable" (".2", ".3"...
// when that name is taken; kept unwritten when it cannot be moved), the
// user is told once, and the library goes on without it. The custom
// virtual templates load even when "TreeCtrl.dbf" could not be read, and
// are written even when "TreeCtrl.dbf" could not be: one message names
// every file of a store that could not be written.
void StoreTemplateLibrary(LibraryTree& tree, const QString& folder);
void LoadTemplateLibrary(LibraryTree& tree, const QString& folder);
void StoreCustomLibrary(LibraryTree& tree, const QString& folder);
// The store at the end: "TreeCtrl.cdb", "TreeCtrl.dbf" and "TreeCtrl.vdb",
// each tried on its own; every file that could not be written is named in
// one message.
void StoreWholeLibrary(LibraryTree& tree, const QString& folder);
void LoadCustomLibrary(LibraryTree& tree, const CStationItemBuilder& builder, const QString& folder);

// The message for a file that cannot be handled: doing is "read",
// "write" or "create".
QString LibraryFileErrorText(const char* doing, const QString& path, const QString& why);

// Copies the library files that the folder lacks from the installation's
// copy (when that has them). The folder is made when missing.
void SeedLibraryFolder(const QString& folder, const QString& installationFolder);

// The file objects of the tree. CStorage keeps the maker's template
// library ("TreeCtrl.dbf", "TreeCtrl.vdb") behind "Station Templates" and
// "Sensor Templates"; CStorageCustom the custom library ("TreeCtrl.cdb")
// behind "Custom Library". Both take the folder as a plain prefix.
class CStorage {
public:
    explicit CStorage(LibraryTree& tree) : m_tree(tree) { }
    void Store(const QString& folder) { StoreTemplateLibrary(m_tree, folder); }
    void Load(const QString& folder) { LoadTemplateLibrary(m_tree, folder); }

private:
    LibraryTree& m_tree;
};

class CStorageCustom {
public:
    CStorageCustom(LibraryTree& tree, const CStationItemBuilder& builder) : m_tree(tree), m_builder(builder) { }
    void Store(const QString& folder) { StoreCustomLibrary(m_tree, folder); }
    void Load(const QString& folder) { LoadCustomLibrary(m_tree, m_builder, folder); }

private:
    LibraryTree& m_tree;
    const CStationItemBuilder& m_builder;
};

} // namespace marlog::library
