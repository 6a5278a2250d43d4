#pragma once
// The process-wide registry of open record documents.
//
// Created once by the main program by ProgID
// "KVBDataInterfaces.CLSID_CCOMKVBDataInterface.1.0" (class id
// KVBDataInterfaceClsid) and released last at exit. Every open record
// document is listed with its raw-record and engineering-values stores;
// tools find the other documents through it.
//
// Methods return 0 (S_OK) on success. Pointers handed out are borrowed: no
// reference is added for the caller, and the registry itself holds none on
// the stores it lists (a document unregisters before it releases them).
//
// Each registration gets a document id that is never reused within the
// process, so a tool that keeps settings per document can tell a closed
// document from a new one that happens to live at the same address.
#include "platform/unknown.h"

#include <cstdint>

class CDocument;
struct IKVBRawdata;
struct ITLVEngdata;

struct IKVBDataInterface : IUnknown {
    static constexpr IID iid = MakeGuid("{C3B227F3-6110-40DA-A5B1-523CFEAE0B94}");

    // 1. Lists the document with its two stores (appended in registration
    //    order). A document already listed gets its stores replaced and keeps
    //    its place and id. E_POINTER for a null document.
    virtual HRESULT RegisterDocument(IKVBRawdata* rawdata, ITLVEngdata* engdata, CDocument* document) = 0;
    // 2. Number of listed documents.
    virtual HRESULT GetDocumentCount(std::int32_t* count) = 0;
    // 3. The pointers given at registration of entry `index` (0 .. count-1,
    //    registration order). E_INVALIDARG for a bad index (out-pointers set
    //    to null). Null out-pointers are skipped.
    virtual HRESULT GetDocument(std::int32_t index, IKVBRawdata** rawdata, ITLVEngdata** engdata,
                                CDocument** document) = 0;
    // 4. S_OK while the document is listed, S_FALSE when it is not.
    virtual HRESULT FindDocument(CDocument* document) = 0;
    // 5. The never-reused id of a listed document (ids count from 1).
    //    S_FALSE and *id = 0 when it is not listed.
    virtual HRESULT GetDocumentId(CDocument* document, std::int64_t* id) = 0;
    // 6. Removes the document from the list; S_FALSE when it was not listed.
    virtual HRESULT UnregisterDocument(CDocument* document) = 0;
    // 7. S_OK while a document with that id is listed, S_FALSE otherwise.
    virtual HRESULT FindDocumentId(std::int64_t id) = 0;
};

inline constexpr CLSID KVBDataInterfaceClsid = MakeGuid("{AFCC6F45-E014-4042-BE08-E5F0836D77A9}");
inline constexpr const char* KVBDataInterfaceProgId = "KVBDataInterfaces.CLSID_CCOMKVBDataInterface.1.0";
